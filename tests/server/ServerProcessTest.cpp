/*
 * Runs the server as a separate program and judges it from outside: by its exit status, its
 * printed text, its HTTP answers and the store file it leaves. The store is opened directly only
 * while no server runs on it. The kill test goes furthest: clients record what was answered, the
 * process is killed under them, and a second run on the same folder must still hold all of it.
 */
#include "server/store/Sqlite.h"
#include "server/store/ZooStore.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/ZooServerProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu {

namespace {

// The program run with these arguments and no more: its exit status and
// what it printed.
int RunProgram(const std::vector<std::string>& args, std::string& output)
{
    // Single quotes keep the shell from splitting or expanding the arguments, so no argument may
    // itself contain one.
    std::string command = "'" + ZooServerProcess::ProgramPath() + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    // popen hands over standard output only; this joins the error messages to it.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    output.clear();
    // Lines longer than 511 characters arrive in pieces and are joined again. Reading to the end
    // also means the program is never held up by a full pipe.
    while (fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 comes back as 512.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsStoreSound(const std::string& path, std::string& finding)
{
    SqliteDb db;
    if (!db.Open(path, finding))
        return false;
    SqliteStatement check(db, "PRAGMA integrity_check");
    if (check.Next() != SqliteStatement::Step::Row)
        return false;
    finding = check.ColumnBytes(0);
    // SQLite answers a single row "ok" for a sound database and rows describing the damage
    // otherwise, so the first row decides.
    return finding == "ok";
}

}

TEST(ZooServerProgram, StopsCleanlyOnSigtermAndSigint)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        TestTempDir dir;
        ZooServerProcess server;
        // Path() ends in a slash, so names are appended to it directly.
        ASSERT_TRUE(server.Start(dir.Path() + "store")) << server.Output();
        GameRequests game(server.ScriptUrl());
        EXPECT_EQ(Exchange(game.List()).status, 200);
        EXPECT_EQ(server.Stop(signalNumber), 0) << server.Output();
        EXPECT_NE(server.Output().find("tovu-zoo-server: stopped"), std::string::npos) << server.Output();
        std::string finding;
        EXPECT_TRUE(IsStoreSound(dir.Path() + "store/" + ZooStore::kFileName, finding)) << finding;
        // The write-ahead log was folded back into the store at the end.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "store/" + ZooStore::kFileName + "-wal"));
    }
}

TEST(ZooServerProgram, TellsWhereItListensAndRefusesBadOptions)
{
    TestTempDir dir;
    ZooServerProcess server;
    ASSERT_TRUE(server.Start(dir.Path()));
    EXPECT_NE(
        server.Output().find("tovu-zoo-server: listening on 127.0.0.1:" + std::to_string(server.Port()) +
                             ", store \"" + dir.Path() + "zoos.sqlite\""),
        std::string::npos)
        << server.Output();
    // Stopped before the cases below, the last of which uses the same folder.
    server.Stop(SIGTERM);

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* printed;
    };
    // Status 2 marks options that cannot be used, 1 a server that could not start with them. Every
    // case must end by itself, because RunProgram reads until the program closes its output.
    const Case cases[] = {
        {{"--port", "70000"}, 2, "--port needs a number from 0 to 65535, not \"70000\""},
        {{"--port"}, 2, "--port needs a value"},
        {{"--colour", "red"}, 2, "unknown option \"--colour\""},
        {{"--help"}, 0, "Usage: tovu-zoo-server [--port N] [--data DIR]"},
        {{"--port", "0", "--address", "localhost", "--data", dir.Path()},
         1,
         "\"localhost\" is not an IPv4 address"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunProgram(c.args, output), c.status) << output;
        EXPECT_NE(output.find(c.printed), std::string::npos) << output;
    }
}

TEST(ZooServerProgram, KeepsItsStoreInTheXdgDataFolderByDefault)
{
    TestTempDir dir;
    std::string output;
    // A port in use makes the program end after opening its store.
    ZooServerProcess holder;
    ASSERT_TRUE(holder.Start(dir.Path() + "holder"));
    // The variable is set for this one command only, and --data is left out so that the default
    // folder is used.
    const std::string command = "XDG_DATA_HOME='" + dir.Path() + "xdg' '" + ZooServerProcess::ProgramPath() +
                                "' --address 127.0.0.1 --port " + std::to_string(holder.Port()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    EXPECT_NE(pclose(pipe), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "xdg/Tovu Kolbrin Server/zoos.sqlite")) << output;
    // Shows that the program ended over the port and not for some earlier reason.
    EXPECT_NE(output.find("cannot listen on port"), std::string::npos) << output;
}

// Uploads go on from several clients while the server is killed; every
// upload it answered with success is still there after a restart, whole,
// and the store is sound.
TEST(ZooServerProgram, EveryUploadAnsweredSurvivesAKill)
{
    TestTempDir dir;
    ZooServerProcess server;
    ASSERT_TRUE(server.Start(dir.Path())) << server.Output();
    struct Player {
        std::string level;
        int id = -1;
        // Both flags mean that a success was received. False leaves the outcome open: the server
        // may have stored the data and died before answering.
        bool isUploaded = false;
        bool isCopied = false;
    };
    std::mutex mutex;
    std::map<std::string, Player> players;
    std::atomic<bool> isKilled{false};
    const GameRequests game(server.ScriptUrl());
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            // Once the kill is known no new player is begun, but the one under way is still
            // recorded with whatever was answered.
            for (int n = 0; n < 100 && !isKilled.load(); ++n) {
                const std::string name = "kill " + std::to_string(c) + "-" + std::to_string(n);
                Player player;
                // Some kilobytes, unlike every other zoo's.
                player.level = ZooText(name + std::string(20000 + n * 10, 'z'));
                player.id = IdOf(Exchange(game.NewId(name), kHttpGet, 5000));
                if (player.id > 0) {
                    player.isUploaded =
                        Exchange(game.UploadLevel(player.id, player.level), kHttpPost, 5000).status == 200;
                    if (player.isUploaded)
                        player.isCopied = Exchange(game.Copy(6, player.id), kHttpGet, 5000).status == 200;
                }
                // Locked only to store the result, so the requests themselves overlap between
                // clients.
                std::lock_guard<std::mutex> guard(mutex);
                players[name] = player;
            }
        });
    }
    // Long enough for uploads to have been answered, while the clients should still be busy when
    // the kill comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // SIGKILL cannot be caught, so no shutdown code of the server runs. Stop reports it in the
    // shell's manner, as 128 + 9 = 137.
    EXPECT_EQ(server.Stop(SIGKILL), 128 + SIGKILL);
    // Set only after the kill, so that the clients keep sending right up to it.
    isKilled.store(true);
    for (std::thread& client : clients)
        client.join();

    std::string finding;
    // Checked before the restart, so the store is judged without any help from a new server run.
    EXPECT_TRUE(IsStoreSound(dir.Path() + ZooStore::kFileName, finding)) << finding;
    ASSERT_TRUE(server.Start(dir.Path())) << server.Output();
    // The URL is asked for again, so nothing rests on the restarted server having the same port.
    const GameRequests again(server.ScriptUrl());
    size_t answered = 0;
    for (const auto& entry : players) {
        const Player& player = entry.second;
        // An upload without a success answer may be there or not, so nothing is demanded of it.
        if (!player.isUploaded)
            continue;
        ++answered;
        if (!player.isCopied) {
            // The upload was kept; its copy, unanswered, may have gone
            // through before the kill.
            const int status = Exchange(again.Copy(6, player.id)).status;
            // 200 means the copy was made now, 409 that the server refused to repeat it. Either
            // way the zoo has to appear in the list read next.
            EXPECT_TRUE(status == 200 || status == 409) << entry.first << " " << status;
        }
    }
    const auto zoos = ZoosOf(Exchange(again.List()));
    std::map<std::string, int> listed;
    for (const auto& zoo : zoos)
        listed[zoo.second] = zoo.first;
    for (const auto& entry : players) {
        if (!entry.second.isUploaded)
            continue;
        SCOPED_TRACE(entry.first);
        ASSERT_EQ(listed.count(entry.first), 1u);
        EXPECT_EQ(DataOf(Exchange(again.Download(listed[entry.first]))), entry.second.level);
    }
    // Without this the test could pass with nothing to check. With eight clients, more than eight
    // answers also means that at least one got past its first upload.
    EXPECT_GT(answered, 8u);
    std::printf("Uploads answered before the kill: %zu of %zu players\n", answered, players.size());
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    // Checked again because the restarted server has since opened the killed store, made copies in
    // it and shut down.
    EXPECT_TRUE(IsStoreSound(dir.Path() + ZooStore::kFileName, finding)) << finding;
}

}
