/*
 * Starts the zoo server and keeps it running until SIGTERM or SIGINT. The options give the data
 * folder, which is made if missing; the store is opened in it, and the HTTP server is started on
 * the store. The main thread then just waits for a signal, while the server's own threads answer.
 * The exit code is 2 for a bad command line, 1 when starting fails and 0 otherwise.
 */
#include "server/http/ZooHttpServer.h"
#include "server/options/ServerOptions.h"
#include "server/store/ZooStore.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Makes folder and the folders above it that are missing, for this user
// alone.
bool MakeFolders(const std::string& folder, std::string& problem)
{
    // Starting at 1 skips the root. For "/a/b" it makes "/a" at position 2 and "/a/b" at 4, the
    // end.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/')
            continue;
        const std::string part = folder.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make the folder \"" + part + "\": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the type is checked here.
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        problem = "\"" + folder + "\" is not a folder";
        return false;
    }
    return true;
}

int Fail(const std::string& problem)
{
    std::fprintf(stderr, "tovu-zoo-server: %s\n", problem.c_str());
    return 1;
}

}

int main(int argc, char** argv)
{
    using namespace Tovu;
    ServerOptions options;
    std::string problem;
    if (!ParseServerOptions(argc, argv, options, problem)) {
        std::fprintf(stderr, "tovu-zoo-server: %s\n%s", problem.c_str(), ServerUsage().c_str());
        return 2;
    }
    if (options.isHelp) {
        std::fputs(ServerUsage().c_str(), stdout);
        return 0;
    }
    std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    // A lone "/" is kept.
    while (dataDir.size() > 1 && dataDir.back() == '/')
        dataDir.pop_back();
    if (dataDir.empty())
        return Fail("no data folder: give --data DIR, or set HOME");
    if (!MakeFolders(dataDir, problem))
        return Fail(problem);

    // The stop signals are taken by sigwait below; every thread started
    // from here on inherits the mask, so none of them is interrupted.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    ZooHttpServer::Options httpOptions;
    httpOptions.port = options.port;
    httpOptions.address = options.address;
    // Declared before the server, which keeps a reference to it, and so destroyed after it.
    ZooStore store;
    const std::string storePath = dataDir + "/" + ZooStore::kFileName;
    if (!store.Open(storePath, static_cast<int>(httpOptions.threads), problem))
        return Fail("cannot open the store \"" + storePath + "\": " + problem);
    ZooHttpServer server(store, httpOptions);
    if (!server.Start(problem))
        return Fail(problem);
    std::printf("tovu-zoo-server: listening on %s:%d, store \"%s\"\n",
                options.address.empty() ? "0.0.0.0" : options.address.c_str(), server.Port(),
                storePath.c_str());
    // Output to a pipe or file is buffered, and this line is what tells the port chosen for --port
    // 0.
    std::fflush(stdout);

    int signalNumber = 0;
    while (sigwait(&stopSignals, &signalNumber) != 0) {
    }
    server.Stop();
    std::printf("tovu-zoo-server: stopped on %s\n", signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
    return 0;
}
