#include "tests/support/ZooTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace Tovu {

namespace {

constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;
constexpr long long kReadLimitMs = 5000;

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool WaitReadable(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
}

size_t HeaderEnd(const std::string& request)
{
    return request.find("\r\n\r\n");
}

// The Content-Length header's value; 0 without one.
size_t ContentLength(const std::string& request, size_t headerEnd)
{
    const std::string name = "\r\nContent-Length: ";
    const size_t pos = request.find(name);
    if (pos == std::string::npos || pos > headerEnd)
        return 0;
    return std::strtoul(request.c_str() + pos + name.size(), nullptr, 10);
}

bool IsComplete(const std::string& request)
{
    const size_t end = HeaderEnd(request);
    return end != std::string::npos && request.size() - (end + 4) >= ContentLength(request, end);
}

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

std::map<std::string, std::string> ParseForm(const std::string& form)
{
    std::map<std::string, std::string> values;
    size_t pos = 0;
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

ZooTestServer::ZooTestServer()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return;
    }
    m_listener = fd;
    m_port = ntohs(address.sin_port);
    m_stopAtMs = NowMs() + kLifetimeMs;
    m_thread = std::thread([this] { Run(); });
}

ZooTestServer::~ZooTestServer()
{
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
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = Mode::Normal;
}

void ZooTestServer::AnswerWithStatus(int status)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = Mode::Status;
    m_status = status;
}

void ZooTestServer::AnswerAfterMs(int delayMs)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = Mode::Slow;
    m_delayMs = delayMs;
}

void ZooTestServer::AnswerWithBrokenXml()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = Mode::BrokenXml;
}

void ZooTestServer::AnswerOversized(size_t bodyBytes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = Mode::Oversized;
    m_oversizedBytes = bodyBytes;
}

void ZooTestServer::NeverAnswer()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mode = Mode::Silent;
}

void ZooTestServer::Publish(int id, const std::string& name, const std::string& level)
{
    std::lock_guard<std::mutex> guard(m_mutex);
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
    const long long end = NowMs() + limitMs;
    while (NowMs() < end) {
        if (Requests().size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Requests().size() >= count;
}

std::string ZooTestServer::PendingLevel(int id)
{
    std::lock_guard<std::mutex> guard(m_mutex);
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
    return found == m_zoos.end() ? std::string() : found->second.image;
}

std::vector<std::string> ZooTestServer::Stats()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_stats;
}

bool ZooTestServer::ShouldStop() const
{
    return m_isStopping.load() || NowMs() >= m_stopAtMs;
}

void ZooTestServer::Run()
{
    constexpr int kMaxConnections = 256;
    while (!ShouldStop() && m_connections.size() < kMaxConnections) {
        if (!WaitReadable(m_listener, 20))
            continue;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            m_connections.emplace_back([this, connection] { Serve(connection); });
    }
}

void ZooTestServer::Serve(int connection)
{
    // A client that stops reading must not hold the thread for long.
    timeval sendLimit{2, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    const std::string request = ReadRequest(connection);
    std::string body;
    int status = 200;
    Mode mode;
    int delayMs;
    size_t oversized;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(request);
        mode = m_mode;
        delayMs = m_delayMs;
        oversized = m_oversizedBytes;
        if (mode == Mode::Status)
            status = m_status;
    }
    const int answered = Answer(request, body);
    if (mode != Mode::Status)
        status = answered;
    if (mode == Mode::Silent || mode == Mode::Slow) {
        const long long until = mode == Mode::Silent ? m_stopAtMs : NowMs() + delayMs;
        while (!ShouldStop() && NowMs() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (mode == Mode::Silent || ShouldStop()) {
            close(connection);
            return;
        }
    }
    if (mode == Mode::BrokenXml)
        body = body.substr(0, body.size() - 5) + "<";
    if (mode == Mode::Oversized)
        body = kDeclaration + "<r><ok/><data>" + std::string(oversized, 'x') + "</data></r>";
    const std::string reply = "HTTP/1.0 " + std::to_string(status) + " " + ReasonOf(status) +
                              "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;
    size_t sent = 0;
    while (sent < reply.size() && !ShouldStop()) {
        const ssize_t count = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        sent += static_cast<size_t>(count);
    }
    close(connection);
}

std::string ZooTestServer::ReadRequest(int connection)
{
    std::string request;
    std::vector<char> buffer(65536);
    const long long giveUpAtMs = NowMs() + kReadLimitMs;
    while (!ShouldStop() && NowMs() < giveUpAtMs && request.size() < kMaxRequestBytes) {
        if (!WaitReadable(connection, 20))
            continue;
        const ssize_t count = recv(connection, buffer.data(), buffer.size(), 0);
        if (count <= 0)
            break;
        request.append(buffer.data(), static_cast<size_t>(count));
        if (IsComplete(request))
            break;
    }
    return request;
}

int ZooTestServer::Answer(const std::string& request, std::string& body)
{
    body = kDeclaration + "<r><error/></r>";
    const size_t lineEnd = request.find("\r\n");
    const size_t headerEnd = HeaderEnd(request);
    if (lineEnd == std::string::npos || headerEnd == std::string::npos)
        return 400;
    const std::string line = request.substr(0, lineEnd);
    const size_t space = line.find(' ');
    const size_t lastSpace = line.rfind(' ');
    if (space == std::string::npos || lastSpace <= space)
        return 400;
    const std::string method = line.substr(0, space);
    const std::string target = line.substr(space + 1, lastSpace - space - 1);
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    if (path != kPath)
        return 404;
    std::string form;
    if (method == "GET" && question != std::string::npos)
        form = target.substr(question + 1);
    else if (method == "POST")
        form = request.substr(headerEnd + 4);
    else if (method != "GET")
        return 400;
    std::map<std::string, std::string> values = ParseForm(form);
    const int task = std::atoi(values["task"].c_str());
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
        if (found == m_zoos.end() || !found->second.isPublished)
            return 200;
        body = kDeclaration + "<r><ok/><data>" + EscapeXml(found->second.level) + "</data></r>";
        return 200;
    }
    case 6:
    case 7: {
        Zoo& zoo = m_zoos[playerId];
        std::string& pending = task == 6 ? zoo.pendingLevel : zoo.pendingImage;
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
        m_stats.push_back(values["playerid"] + " " + values["stats"]);
        body = kDeclaration + "<r><ok/></r>";
        return 200;
    default:
        return 400;
    }
}

}
