#pragma once
#include "foundation/net/HttpClient.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Url.h"
#include "foundation/net/Xml.h"
#include "server/http/ZooHttpServer.h"
#include "server/store/ZooStore.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovu {

// One exchange with the server through the game's own HTTP client, and its
// reply read as the game reads it: the status, and the XML by position.
struct ServerAnswer {
    bool isReached = false;
    int status = 0;
    std::string body;
    XmlNode xml;
    std::string failure;
};

inline ServerAnswer Exchange(const std::string& url, int method = kHttpGet, int timeoutMs = 10000)
{
    HttpOptions options;
    options.timeoutMs = timeoutMs;
    options.maxReplyBytes = 16 * 1024 * 1024;
    const HttpResult result = HttpClient::Get(url, method, options);
    ServerAnswer answer;
    answer.failure = result.GetErrorString();
    HttpReplyParts parts;
    if (!result.GetSuccess() || !ParseHttpReply(result.GetString(), parts, answer.failure))
        return answer;
    answer.isReached = true;
    answer.status = parts.statusCode;
    answer.body = result.GetString().substr(parts.bodyOffset);
    std::string problem;
    if (!ParseXmlStrict(answer.body, answer.xml, problem))
        answer.failure = "not XML: " + problem;
    return answer;
}

// The id of a task-2 reply, as the game reads it; -1 when there is none.
inline int IdOf(const ServerAnswer& answer)
{
    const XmlNode id = answer.xml.GetChild(0).GetChild(1);
    return id.GetName() == "id" ? std::atoi(id.GetText(0).c_str()) : -1;
}

// The level of a task-5 reply, as the game reads it.
inline std::string DataOf(const ServerAnswer& answer)
{
    const XmlNode data = answer.xml.GetChild(0).GetChild(1);
    return data.GetName() == "data" ? data.GetText(0) : std::string("<no data element>");
}

// The zoos of a task-1 reply, as the zoo-list screen reads them.
inline std::vector<std::pair<int, std::string>> ZoosOf(const ServerAnswer& answer)
{
    std::vector<std::pair<int, std::string>> zoos;
    const XmlNode list = answer.xml.GetChild(1).GetChild(1);
    if (list.GetName() != "zoos")
        return zoos;
    for (int i = 0; i < list.GetNumChildren(); ++i)
        zoos.emplace_back(std::atoi(list.GetChild(i).GetChild(0).GetText(0).c_str()),
                          list.GetChild(i).GetChild(1).GetText(0));
    return zoos;
}

// The error text of a refusal.
inline std::string ErrorOf(const ServerAnswer& answer)
{
    const XmlNode error = answer.xml.GetChild(0).GetChild(1);
    return error.GetName() == "error" ? error.GetText(0) : std::string();
}

// The requests the game sends, by its own encoders, to a script URL.
class GameRequests {
public:
    explicit GameRequests(std::string scriptUrl) : m_url(std::move(scriptUrl)) {}

    std::string List() const { return m_url + "?task=1"; }
    std::string NewId(const std::string& name) const
    {
        return m_url + "?task=2&playername=" + UrlEncode(name);
    }
    std::string UploadLevel(int id, const std::string& level) const
    {
        return m_url + "?task=3&playerid=" + std::to_string(id) +
               "&level=" + UrlEncodeBytes(std::vector<unsigned char>(level.begin(), level.end()));
    }
    std::string UploadImage(int id, const std::string& png) const
    {
        return m_url + "?task=4&playerid=" + std::to_string(id) +
               "&image=" + UrlEncodeAll(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    }
    std::string Download(int zooId) const { return m_url + "?task=5&id=" + std::to_string(zooId); }
    std::string Copy(int task, int id) const
    {
        return m_url + "?task=" + std::to_string(task) + "&playerid=" + std::to_string(id);
    }
    std::string Stats(int id, const std::string& stats) const
    {
        return m_url + "?task=10&playerid=" + std::to_string(id) + "&stats=" + stats;
    }

private:
    std::string m_url;
};

// A zoo text as the game saves one.
inline std::string ZooText(const std::string& marker)
{
    return "// File version\n11\n\n// " + marker + " <&> \"quoted\" 'single'\r\n0\n";
}

// The first bytes of a PNG file and a little more.
inline std::string PngBytes(size_t size = 64)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    for (size_t i = 8; i < size; ++i)
        png += static_cast<char>(i * 37 % 256);
    return png;
}

// The zoo server in this process: its store in a fresh folder, listening
// on 127.0.0.1 at a port the system picks.
class ServerFixture : public testing::Test {
protected:
    void SetUp() override { StartServer(ZooHttpServer::Options()); }
    void TearDown() override { m_server.reset(); }

    void StartServer(ZooHttpServer::Options options)
    {
        m_server.reset();
        options.address = "127.0.0.1";
        options.port = 0;
        options.threads = 2;
        std::string problem;
        if (!m_store) {
            m_store = std::make_unique<ZooStore>();
            ASSERT_TRUE(m_store->Open(m_dir.Path() + ZooStore::kFileName, 2, problem)) << problem;
        }
        m_server = std::make_unique<ZooHttpServer>(*m_store, options);
        ASSERT_TRUE(m_server->Start(problem)) << problem;
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_server->Port()); }
    GameRequests Game() const { return GameRequests(Base() + "/tovu-kolbrin/tkn-online.pl"); }

    // A new player's id, from the server.
    int NewPlayer(const std::string& name)
    {
        const ServerAnswer answer = Exchange(Game().NewId(name));
        EXPECT_EQ(answer.status, 200) << answer.body;
        return IdOf(answer);
    }

    // A zoo uploaded and published for a new player; its zoo id in the list.
    int PublishZoo(const std::string& name, const std::string& level)
    {
        const int id = NewPlayer(name);
        EXPECT_EQ(Exchange(Game().UploadLevel(id, level), kHttpPost).status, 200);
        EXPECT_EQ(Exchange(Game().Copy(6, id)).status, 200);
        for (const auto& zoo : ZoosOf(Exchange(Game().List()))) {
            if (zoo.second == name)
                return zoo.first;
        }
        return -1;
    }

    TestTempDir m_dir;
    std::unique_ptr<ZooStore> m_store;
    std::unique_ptr<ZooHttpServer> m_server;
};

}
