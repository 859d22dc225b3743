// Feeds arbitrary bytes to the online client's reply handlers as the whole
// reply of the zoo server, status line and headers included, made into a
// result as the client's worker makes it (a reply that is not whole, or
// whose body is not well-formed XML, is a failed result). The first byte
// chooses the handler: 0 the zoo list, 1 the player id, 2 the download of a
// zoo; the rest is the reply. The zoo-list screen is a recording one that
// reads every zoo's id and name as the real screen does, and is current; a
// downloaded zoo is read and built against the data folder of the level
// fuzzer (rooms "r.room" and "empty.room", a gate, the pencil, a task file)
// with every type the game registers. Afterwards: an id reply sets player
// 0's record to nothing below -1 and the client's id to the same, and
// there is always exactly one player, the visitor "game over" that saves
// nothing once a download has been played.
#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/GameState.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/net/HttpClient.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Xml.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "zoo/registration/PetGameTypes.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/PetOnlineReqs.h"
#include "gameflow/online/ZooVisit.h"
#include "gameflow/online/ZooListScreen.h"
#include "gameflow/tasks/PetTaskMaking.h"
#include "fuzz/SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

class RecordingZooList : public EngineState, public ZooListScreen {
public:
    void Draw() override {}
    void SetListResult(const XmlNode& root) override
    {
        const XmlNode zoos = root.GetChild(1).GetChild(1);
        if (zoos.GetName() != "zoos")
            return;
        for (int i = 0; i < zoos.GetNumChildren(); ++i)
            m_labels += zoos.GetChild(i).GetChild(0).GetText(0) + zoos.GetChild(i).GetChild(1).GetText(0);
    }

private:
    std::string m_labels;
};

class InertZoo : public EngineState {
public:
    void Draw() override {}
};

HttpResult ResultOf(const std::string& reply)
{
    HttpResult result;
    XmlNode xml;
    std::string problem;
    if (CheckHttpReply(reply, true, xml, problem)) {
        result.SetString(reply);
        result.SetXml(xml);
        result.SetSuccess(true);
    } else {
        result.SetErrorString(problem);
    }
    return result;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteData("l.lite",
                    "// File version\n11\n\n0.9\n0.6\n0.6\n1\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
    fuzz::WriteData("r.room", "// File version\n11\n\nl.lite\nc.comp\n0\n0.5\n");
    fuzz::WriteData("empty.room", "// File version\n11\n\nl.lite\nc.comp\n1\n0\n");
    fuzz::WriteData("g.comp",
                    "// File version\n11\n2\nc.comp\n-0.5\n0\n0\n0\n0\n0\nt.leaf\n0\n0\n0\n0\n0\n0\n");
    fuzz::WriteData("pencil.move", "// File version\n11\nc.comp\n0\n0\n0\n0\n0\n0\nrotate\n0\n45\n0\n");
    fuzz::WriteData("t.txt", "// File version\n11\n\n0\n0\n0\n100\ntime\n-1\n-1\n12\n-1\n24\n-1\n-1\n0\n0\n"
                             "Hello\n3\nplayer-moved\n0\n");
    SetGameConfigDefaults();
    RegisterPetGameTypes();
    RegisterTaskTypes();
    Engine()->RegisterEngineState(kZooListStateName, new RecordingZooList);
    Engine()->RegisterEngineState("pet-main", new InertZoo);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int handler = data[0] % 3;
    const HttpResult result = ResultOf(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    GameState* players = Engine()->GetGameState();
    players->ClearPlayers();
    SharedPtr<PetPlayerInfo> player(CreatePetPlayerInfo(0, "kiwi", false, false));
    players->AddPlayer(player.GetPtr());
    Singleton<PetOnline>::Instance()->SetPlayerId(-1);
    Engine()->ChangeState(kZooListStateName, 1);
    const std::string url = Singleton<PetOnline>::Instance()->GetBaseUrl();

    switch (handler) {
    case 0: {
        SharedPtr<PetListReq> request(new PetListReq(url));
        request->HandleReply(result);
        break;
    }
    case 1: {
        SharedPtr<PetOnlineReqId> request(new PetOnlineReqId(url, player));
        request->HandleReply(result);
        if (player->GetOnlineId() < -1 ||
            Singleton<PetOnline>::Instance()->GetPlayerId() != player->GetOnlineId())
            std::abort();
        break;
    }
    default: {
        SharedPtr<PetOnlineDownload> request(new PetOnlineDownload(url));
        request->HandleReply(result);
        // The zoo list's frames load the visit.
        for (ZooVisit* visit = Singleton<ZooVisit>::Instance(); visit->IsLoading();)
            visit->Work();
        if (players->GetNumPlayers() != 1)
            std::abort();
        const bool isPlaying =
            Engine()->GetCurrentState().GetPtr() == Engine()->GetEngineState("pet-main").GetPtr();
        const auto* visitor = dynamic_cast<PetPlayerInfo*>(players->GetPlayer(0));
        if (isPlaying && (!visitor || !visitor->IsNoSave() || visitor->GetName() != "game over"))
            std::abort();
        break;
    }
    }
    players->ClearPlayers();
    return 0;
}
