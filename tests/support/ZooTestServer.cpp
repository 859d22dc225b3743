/*
 * Serves a small zoo protocol over loopback HTTP from threads inside the test, with replies that
 * can be made late, broken, oversized or missing. Run accepts connections and gives each its own
 * thread in Serve, which reads the request, records it, lets Answer carry out the task on m_zoos,
 * and then bends the reply to the chosen mode. The test's calls and these threads share the zoos,
 * requests, statistics, delays and mode under m_mutex. Waits poll ShouldStop, so they end when the
 * object is destroyed or its lifetime runs out.
 */
#include "tests/support/ZooTestServer.h"

#include "tests/support/LoopbackSockets.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;

// Returns -1 for anything but a hex digit, so callers must check before combining two digits.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits first and decodes afterwards, so a "%26" within a value does not split it.
// "task=2&playername=a%20b" gives task "2" and playername "a b". Pieces without "=" are dropped,
// names are not decoded, and a repeated name keeps its last value.
std::map<std::string, std::string> ParseForm(const std::string& form)
{
    std::map<std::string, std::string> values;
    size_t pos = 0;
    // An empty form makes one pass over an empty piece; pos then becomes 1 and the loop ends.
    while (pos <= form.size()) {
        size_t end = form.find('&', pos);
        if (end == std::string::npos)
            end = form.size();
        const std::string pair = form.substr(pos, end - pos);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            values[pair.substr(0, equals)] = UrlDecodeLenient(pair.substr(equals + 1));
        pos = end + 1;
    }
    return values;
}

// Works on one input character at a time, so the "&" of an entity just written is not escaped
// again: "a<b&c" becomes "a&lt;b&amp;c".
std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Other";
    }
}

const std::string kDeclaration = "<?xml version=\"1.0\"?>\n";

}

std::string UrlDecodeLenient(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Without two hex digits after it, a "%" is copied as it is, so "100%" and "%zz" pass
        // through unchanged. "%41" gives 4 * 16 + 1 = 65, the letter A. A "+" stays a plus and
        // does not become a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

ZooTestServer::ZooTestServer(int lifetimeMs)
{
    m_listener = ListenLoopback(m_port, 16);
    if (m_listener < 0)
        return;
    // Set before the thread starts, because ShouldStop reads it from other threads without a lock.
    m_stopAtMs = SteadyNowMs() + lifetimeMs;
    m_thread = std::thread([this] { Run(); });
}

ZooTestServer::~ZooTestServer()
{
    // The order matters: the flag ends the waits, then the accepting thread is joined because its
    // callback appends to m_connections, and after that the list can be walked. The listener
    // closes last, when nobody uses it.
    m_isStopping.store(true);
    if (m_thread.joinable())
        m_thread.join();
    for (std::thread& connection : m_connections)
        connection.join();
    if (m_listener >= 0)
        close(m_listener);
}

std::string ZooTestServer::ServerSetting() const
{
    return "127.0.0.1:" + std::to_string(m_port) + "/zoo";
}

void ZooTestServer::AnswerNormally()
{
    SetAnswering({Mode::Normal});
}

void ZooTestServer::AnswerWithStatus(int status)
{
    // Changes the status line alone. The task is still carried out and its body sent, so under
    // status 500 a task 2 still creates a player.
    SetAnswering({Mode::Status, status});
}

void ZooTestServer::AnswerAfterMs(int delayMs)
{
    // The 200 merely fills the field before delayMs; Serve uses the status field in Status mode
    // only, so a late reply keeps the status that Answer gave.
    SetAnswering({Mode::Slow, 200, delayMs});
}

void ZooTestServer::AnswerWithBrokenXml()
{
    SetAnswering({Mode::BrokenXml});
}

void ZooTestServer::AnswerOversized(size_t bodyBytes)
{
    SetAnswering({Mode::Oversized, 200, 0, bodyBytes});
}

void ZooTestServer::NeverAnswer()
{
    SetAnswering({Mode::Silent});
}

void ZooTestServer::DelayTask(int task, int delayMs)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Stays in force for later requests of that task and adds to the delay of AnswerAfterMs: 100
    // here and 200 there make about 300 ms.
    m_taskDelaysMs[task] = delayMs;
}

void ZooTestServer::SetAnswering(const Answering& answering)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_answering = answering;
}

void ZooTestServer::Publish(int id, const std::string& name, const std::string& level)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Creates the zoo or overwrites the one with this id, bypassing the pending level that tasks 3
    // and 6 go through.
    Zoo& zoo = m_zoos[id];
    zoo.name = name;
    zoo.level = level;
    zoo.isPublished = true;
}

std::vector<std::string> ZooTestServer::Requests()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_requests;
}

bool ZooTestServer::WaitForRequests(size_t count, int limitMs)
{
    const long long end = SteadyNowMs() + limitMs;
    while (SteadyNowMs() < end) {
        if (Requests().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A last look after the limit counts a request that came during the final sleep, and makes a
    // limit of 0 a plain check. Requests are counted once read, which may be before they are
    // answered.
    return Requests().size() >= count;
}

std::string ZooTestServer::PendingLevel(int id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Looked up with find, since operator[] would add an empty zoo for an unknown id.
    const auto found = m_zoos.find(id);
    return found == m_zoos.end() ? std::string() : found->second.pendingLevel;
}

std::string ZooTestServer::PublishedLevel(int id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_zoos.find(id);
    return found == m_zoos.end() || !found->second.isPublished ? std::string() : found->second.level;
}

std::string ZooTestServer::PublishedImage(int id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_zoos.find(id);
    // Does not ask for isPublished: that flag belongs to the level, while image is filled by task
    // 7 on its own.
    return found == m_zoos.end() ? std::string() : found->second.image;
}

std::vector<std::string> ZooTestServer::Stats()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_stats;
}

bool ZooTestServer::ShouldStop() const
{
    return m_isStopping.load() || SteadyNowMs() >= m_stopAtMs;
}

void ZooTestServer::Run()
{
    constexpr int kMaxConnections = 256;
    AcceptConnections(
        m_listener, kMaxConnections, [this] { return ShouldStop(); },
        [this](int connection) { m_connections.emplace_back([this, connection] { Serve(connection); }); });
}

void ZooTestServer::Serve(int connection)
{
    LimitSendTime(connection);
    const std::string request = ReadRequest(connection);
    Answering answering;
    {
        // Recording the request and copying the mode under one lock means that a test which has
        // seen the request can change the mode without affecting this reply.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(request);
        answering = m_answering;
    }
    const Mode mode = answering.mode;
    std::string body;
    int task = 0;
    // Runs before the delays, so the task's changes are visible to the test while the client still
    // waits. Answer takes m_mutex itself, so it must not be held here.
    const int answered = Answer(request, body, task);
    const int status = mode == Mode::Status ? answering.status : answered;
    int taskDelayMs = 0;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto delay = m_taskDelaysMs.find(task);
        taskDelayMs = delay == m_taskDelaysMs.end() ? 0 : delay->second;
    }
    // Sleeps in 5 ms slices without the lock, so that other connections go on and the destructor
    // is not held up for the full delay.
    for (const long long until = SteadyNowMs() + taskDelayMs; !ShouldStop() && SteadyNowMs() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (mode == Mode::Silent || mode == Mode::Slow) {
        const long long until = mode == Mode::Silent ? m_stopAtMs : SteadyNowMs() + answering.delayMs;
        while (!ShouldStop() && SteadyNowMs() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The connection closes without a byte sent, both for a silent server and for a slow one
        // that is stopped while waiting.
        if (mode == Mode::Silent || ShouldStop()) {
            close(connection);
            return;
        }
    }
    // Cuts the closing "</r>" and one character more, so "<r><ok/></r>" ends as "<r><ok/<". Each
    // body that Answer leaves ends in "</r>" and is longer than five characters, so the
    // subtraction cannot wrap.
    if (mode == Mode::BrokenXml)
        body = body.substr(0, body.size() - 5) + "<";
    if (mode == Mode::Oversized)
        body = kDeclaration + "<r><ok/><data>" + std::string(answering.oversizedBytes, 'x') + "</data></r>";
    // Built after the body has its final form, so Content-Length matches even a broken or
    // oversized one.
    const std::string reply = "HTTP/1.0 " + std::to_string(status) + " " + ReasonOf(status) +
                              "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;
    SendAllBytes(connection, reply, [this] { return ShouldStop(); });
    close(connection);
}

std::string ZooTestServer::ReadRequest(int connection)
{
    return ReadHttpRequest(connection, kMaxRequestBytes, [this] { return ShouldStop(); });
}

int ZooTestServer::Answer(const std::string& request, std::string& body, int& task)
{
    // The default body is an error, so branches that return 200 without replacing it report a
    // refusal inside a successful HTTP reply.
    body = kDeclaration + "<r><error/></r>";
    const size_t lineEnd = request.find("\r\n");
    const size_t headerEnd = HttpHeaderEnd(request);
    if (lineEnd == std::string::npos || headerEnd == std::string::npos)
        return 400;
    const std::string line = request.substr(0, lineEnd);
    const size_t space = line.find(' ');
    const size_t lastSpace = line.rfind(' ');
    // The target lies between the first and last space. In "GET /x HTTP/1.0" these are at 3 and 6,
    // which leaves "/x"; a line with a single space has none and is refused.
    if (space == std::string::npos || lastSpace <= space)
        return 400;
    const std::string method = line.substr(0, space);
    const std::string target = line.substr(space + 1, lastSpace - space - 1);
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    if (path != kPath)
        return 404;
    std::string form;
    // A GET without a query passes through with an empty form; its task then reads as 0 and ends
    // in the default 400.
    if (method == "GET" && question != std::string::npos)
        form = target.substr(question + 1);
    else if (method == "POST")
        form = request.substr(headerEnd + 4);
    else if (method != "GET")
        return 400;
    std::map<std::string, std::string> values = ParseForm(form);
    // A missing value is created empty by operator[], and atoi turns that into 0.
    task = std::atoi(values["task"].c_str());
    const int playerId = std::atoi(values["playerid"].c_str());

    std::lock_guard<std::mutex> guard(m_mutex);
    switch (task) {
    case 1: {
        body = kDeclaration + "<head/>\n<r><ok/><zoos>";
        for (const auto& entry : m_zoos) {
            if (entry.second.isPublished)
                body += "<zoo><id>" + std::to_string(entry.first) + "</id><name>" +
                        EscapeXml(entry.second.name) + "</name></zoo>";
        }
        body += "</zoos></r>";
        return 200;
    }
    case 2: {
        const int id = m_nextId++;
        // The new zoo has a name but stays out of the task 1 list until a level is published.
        m_zoos[id].name = values["playername"];
        body = kDeclaration + "<r><ok/><id>" + std::to_string(id) + "</id></r>";
        return 200;
    }
    case 3:
    case 4:
        if (method != "POST")
            return 400;
        if (task == 3)
            m_zoos[playerId].pendingLevel = values["level"];
        else
            m_zoos[playerId].pendingImage = values["image"];
        body = kDeclaration + "<r><ok/></r>";
        return 200;
    case 5: {
        const auto found = m_zoos.find(std::atoi(values["id"].c_str()));
        // Unknown and unpublished zoos look the same to the client: status 200 with the error
        // body.
        if (found == m_zoos.end() || !found->second.isPublished)
            return 200;
        body = kDeclaration + "<r><ok/><data>" + EscapeXml(found->second.level) + "</data></r>";
        return 200;
    }
    case 6:
    case 7: {
        Zoo& zoo = m_zoos[playerId];
        std::string& pending = task == 6 ? zoo.pendingLevel : zoo.pendingImage;
        // Publishing needs an upload since the last publish. The pending data is cleared below, so
        // asking twice in a row gets the error body the second time.
        if (pending.empty())
            return 200;
        if (task == 6) {
            zoo.level = pending;
            zoo.isPublished = true;
        } else {
            zoo.image = pending;
        }
        pending.clear();
        body = kDeclaration + "<r><ok/></r>";
        return 200;
    }
    case 10:
        // Kept as one text, so player 7 with stats "a" is stored as "7 a".
        m_stats.push_back(values["playerid"] + " " + values["stats"]);
        body = kDeclaration + "<r><ok/></r>";
        return 200;
    default:
        return 400;
    }
}

}
