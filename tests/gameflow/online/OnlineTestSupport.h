#pragma once
#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Xml.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/ZooListScreen.h"
#include "tests/support/NetTestHelpers.h"
#include "tests/support/RecordingState.h"
#include "tests/support/ZooTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {

// A zoo-list screen that keeps every list reply it is handed.
class ListedZoosState : public EngineState, public ZooListScreen {
public:
    void Draw() override {}
    void SetListResult(const XmlNode& root) override { m_results.push_back(root); }
    const std::vector<XmlNode>& Results() const { return m_results; }

private:
    std::vector<XmlNode> m_results;
};

// A fresh engine with the settings' "server" at a zoo test server, player 0
// "kiwi", the zoo-list screen and a recording zoo-play state registered, and
// a new online client that reads those settings; short time-outs.
class OnlineFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsListening());
        SetGameConfigDefaults();
        Singleton<PetOnline>::Destroy();
        m_engine->GetGameState()->Set("server", m_server.ServerSetting(), false);
        m_player = CreatePetPlayerInfo(0, "kiwi", false, false);
        m_engine->GetGameState()->AddPlayer(m_player.GetPtr());
        m_list = new ListedZoosState;
        m_engine->RegisterEngineState(kZooListStateName, m_list.GetPtr());
        m_zoo = new RecordingState(&m_log, "zoo");
        m_engine->RegisterEngineState("pet-main", m_zoo.GetPtr());
    }
    void TearDown() override { Singleton<PetOnline>::Destroy(); }

    static PetOnline* Online() { return Singleton<PetOnline>::Instance(); }

    // Polls the client as a waiting state does until every request it holds
    // has been handled.
    static bool Settle(int limitMs = 8000)
    {
        return WaitUntil(
            [] {
                Online()->Update();
                return Online()->GetRequests().GetNumReqs() == 0;
            },
            limitMs);
    }

    void ShowZooList() { m_engine->ChangeState(kZooListStateName, 1); }

    // "GET <path>?<query> HTTP/1.0" and the Host line, as sent to the server.
    static std::string Get(const std::string& query)
    {
        return "GET " + std::string(ZooTestServer::kPath) + "?" + query +
               " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    }

    // The requests the server read whose first line holds text.
    std::vector<std::string> RequestsWith(const std::string& text)
    {
        std::vector<std::string> found;
        for (const std::string& request : m_server.Requests()) {
            if (request.substr(0, request.find("\r\n")).find(text) != std::string::npos)
                found.push_back(request);
        }
        return found;
    }

    FreshEngine m_engine;
    ZooTestServer m_server;
    ScopedHttpLimits m_limits{2000, 8 * 1024 * 1024};
    SharedPtr<PetPlayerInfo> m_player;
    SharedPtr<ListedZoosState> m_list;
    std::vector<std::string> m_log;
    SharedPtr<RecordingState> m_zoo;
};

// A result as the client's worker makes it from a whole reply: parsed as
// XML when the reply is sound, a failure otherwise.
inline HttpResult ResultOf(const std::string& reply)
{
    HttpResult result;
    XmlNode xml;
    std::string problem;
    if (!CheckHttpReply(reply, true, xml, problem)) {
        result.SetErrorString(problem);
        return result;
    }
    result.SetString(reply);
    result.SetXml(xml);
    result.SetSuccess(true);
    return result;
}

inline std::string Reply(const std::string& body, int status = 200)
{
    return "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

}
