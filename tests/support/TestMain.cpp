// The main of every test program: GoogleTest's, with a watchdog that ends
// the program when one test runs longer than its limit, so that a test that
// hangs fails within minutes, naming itself, instead of holding the whole
// program until the runner's limit for it.
//
// The limit is TOVU_TEST_TIME_LIMIT seconds (default 300, at most a day); 0
// turns the watchdog off, for a debugger.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class TestWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit TestWatchdog(std::chrono::seconds limit) : m_limit(limit), m_errorFd(dup(2))
    {
        m_thread = std::thread([this] { Watch(); });
    }

    ~TestWatchdog() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_isStopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
        if (m_errorFd >= 0)
            close(m_errorFd);
    }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_testName = std::string(test.test_suite_name()) + "." + test.name();
        m_deadline = std::chrono::steady_clock::now() + m_limit;
        m_isTestRunning = true;
        m_changed.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_isTestRunning = false;
        m_changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_isStopping) {
            if (!m_isTestRunning) {
                m_changed.wait(lock);
                continue;
            }
            const auto deadline = m_deadline;
            if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout && m_isTestRunning &&
                deadline == m_deadline) {
                // Straight to the descriptor: the hung test may hold a
                // stream's lock, or have stderr captured.
                char message[512];
                const int length = std::snprintf(message, sizeof message,
                                                 "\n%s ran longer than its limit of %lld s and was stopped.\n",
                                                 m_testName.c_str(), static_cast<long long>(m_limit.count()));
                if (length > 0) {
                    [[maybe_unused]] const ssize_t written =
                        write(m_errorFd, message, std::min<size_t>(size_t(length), sizeof message - 1));
                }
                // Nothing of the hung test can be trusted to shut down:
                // leave at once, failing.
                _exit(124);
            }
        }
    }

    const std::chrono::seconds m_limit;
    const int m_errorFd;  // the standard error the program started with
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_testName;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_isTestRunning = false;
    bool m_isStopping = false;
    std::thread m_thread;
};

long TimeLimitSeconds()
{
    const char* text = std::getenv("TOVU_TEST_TIME_LIMIT");
    if (!text || !*text)
        return 300;
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (*end != '\0' || seconds < 0 || seconds > 86400) {
        std::fprintf(stderr, "TOVU_TEST_TIME_LIMIT of \"%s\" is no number of seconds up to a day; the limit is 300 s.\n", text);
        return 300;
    }
    return seconds;
}

}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const long limit = TimeLimitSeconds();
    if (limit > 0) {
        // The listener list owns the watchdog and deletes it when the
        // program's tests are torn down.
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestWatchdog(std::chrono::seconds(limit)));
    }
    return RUN_ALL_TESTS();
}
