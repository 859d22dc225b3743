/*
 * Puts the server process under load from many client threads, then checks that nothing it
 * acknowledged was lost. Each thread sends its requests through one timing helper, which records
 * every outcome in a shared list. Workers only record; the main thread joins them all, then judges
 * the failures, prints the latencies and compares each client's last published level with what the
 * server returns.
 */
#include "tests/server/ServerTestSupport.h"
#include "tests/support/ZooServerProcess.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tovu {

namespace {

constexpr int kClients = 100;
constexpr int kLoadSeconds = 20;
// Long enough for a loaded machine running the checking build; a request
// not answered within it counts as lost.
constexpr int kRequestLimitMs = 30000;

struct Outcome {
    int task;
    // Zero means that no readable HTTP reply came; it counts as a failure like any status but 200.
    int status;
    long long elapsedUs;
    std::string failure;
};

}

// A hundred players at once for twenty seconds, each doing what a player
// does: a list, an upload and its copy, a visit, statistics. Every request
// is answered with success, and every player's last zoo is listed whole at
// the end.
TEST(ZooServerLoad, AHundredClientsForTwentySecondsAreAllAnswered)
{
    TestTempDir dir;
    ZooServerProcess server;
    ASSERT_TRUE(server.Start(dir.Path())) << server.Output();
    const GameRequests game(server.ScriptUrl());

    // Guards both outcomes and lastLevels while the clients run; after the joins they are read
    // without it.
    std::mutex mutex;
    std::vector<Outcome> outcomes;
    std::map<std::string, std::string> lastLevels;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kLoadSeconds);
    auto timed = [&](int task, const std::string& url, int method) {
        const auto start = std::chrono::steady_clock::now();
        ServerAnswer answer = Exchange(url, method, kRequestLimitMs);
        // Taken before the lock, so waiting for other clients to record their outcomes does not
        // count as server time.
        const long long us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count();
        std::lock_guard<std::mutex> guard(mutex);
        outcomes.push_back({task, answer.isReached ? answer.status : 0, us, answer.failure});
        return answer;
    };
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // The client number is captured by value, as the loop changes it while threads run; the
        // rest are references to locals that outlive the joins.
        clients.emplace_back([&, c] {
            const std::string name = "load " + std::to_string(c);
            const int id = IdOf(timed(2, game.NewId(name), kHttpGet));
            // A client without an id leaves no entry in lastLevels, so the size check at the end
            // notices it.
            if (id <= 0)
                return;
            // The time is checked only between rounds, so a round begun just before the end still
            // sends all its requests.
            for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
                const auto zoos = ZoosOf(timed(1, game.List(), kHttpGet));
                const std::string level =
                    ZooText(name + " round " + std::to_string(round) + std::string(2000, 'x'));
                const bool isUploaded = timed(3, game.UploadLevel(id, level), kHttpPost).status == 200;
                // The level is noted only once its copy is answered too. By then timed has
                // released the mutex, which must not be locked twice by one thread.
                if (isUploaded && timed(6, game.Copy(6, id), kHttpGet).status == 200) {
                    std::lock_guard<std::mutex> guard(mutex);
                    lastLevels[name] = level;
                }
                // Adding the client number spreads the visits: client 3 in round 2 with 4 zoos
                // listed takes index 5 % 4 = 1. An empty list would mean a division by zero.
                if (!zoos.empty())
                    timed(5, game.Download(zoos[static_cast<size_t>(round + c) % zoos.size()].first),
                          kHttpGet);
                timed(10, game.Stats(id, "3:" + std::to_string(round) + ",100:1,101:0,102:0,103:0,200:7"),
                      kHttpGet);
            }
        });
    }
    for (std::thread& client : clients)
        client.join();

    std::map<int, int> failures;
    std::vector<long long> times;
    for (const Outcome& outcome : outcomes) {
        times.push_back(outcome.elapsedUs);
        if (outcome.status != 200) {
            // Only the first failure of each task is printed, since the old count is 0 just once;
            // the others are merely counted.
            if (failures[outcome.task]++ == 0)
                ADD_FAILURE() << "task " << outcome.task << ": status " << outcome.status << " "
                              << outcome.failure;
        }
    }
    EXPECT_TRUE(failures.empty());
    ASSERT_FALSE(times.empty());
    std::sort(times.begin(), times.end());
    // Of 1000 sorted times, a share of 0.5 gives index 500; a share of 1.0 would give 1000 and is
    // held to 999. The list must not be empty, or size() - 1 would wrap around.
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
    };
    std::printf(
        "Load: %zu requests from %d clients in %d s (%.0f a second); p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
        times.size(), kClients, kLoadSeconds, times.size() / static_cast<double>(kLoadSeconds),
        at(0.5) / 1000.0, at(0.99) / 1000.0, times.back() / 1000.0);

    // None lost: each player's last published zoo is listed and whole.
    EXPECT_EQ(lastLevels.size(), static_cast<size_t>(kClients));
    std::map<std::string, int> listed;
    for (const auto& zoo : ZoosOf(Exchange(game.List())))
        listed[zoo.second] = zoo.first;
    for (const auto& entry : lastLevels) {
        // Must come before the lookup below, which would insert id 0 for a name not listed.
        ASSERT_EQ(listed.count(entry.first), 1u) << entry.first;
        EXPECT_EQ(DataOf(Exchange(game.Download(listed[entry.first]))), entry.second) << entry.first;
    }
    EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
}

}
