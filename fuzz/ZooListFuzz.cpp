// Feeds arbitrary bytes to the zoo-list screen as its list reply, then turns
// its pages. The first byte chooses the path: an even byte hands the rest
// to the list request's handler as the zoo server's whole reply (status
// line and headers included, made into a result as the client's worker
// makes it: a reply that is not whole, or whose body is not well-formed
// XML, is a failed one); an odd byte parses the rest as the XML of the
// reply and hands it to the screen as the handler would. The second byte's
// bits are the page presses, lowest first (1 the next page, 0 the page
// before), each followed by frames that let the slide end; the screen is
// current and drawn throughout.
//
// Afterwards the page is whole: it starts at a multiple of four inside the
// list (at 0 for an empty one), ends four further on, and at most four
// zoo buttons stand in the list's column at rest; every zoo button has its
// download command.
//
// The data folder holds the screen's button files and the game's font
// of white glyphs (the fuzzing folder's picture).
#include "foundation/core/Singleton.h"
#include "foundation/net/HttpClient.h"
#include "foundation/net/HttpReply.h"
#include "foundation/net/Xml.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gameflow/online/EsPetListOnlineZoos.h"
#include "gameflow/online/PetOnline.h"
#include "gameflow/online/PetOnlineReqs.h"
#include "fuzz/MenuFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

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

EsPetListOnlineZoos* s_screen = nullptr;   // owned by the engine
double s_time = 0.0;

void DrawFrames(int count)
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    for (int frame = 0; frame < count; ++frame) {
        s_time += 0.03;
        engine->SetTime(s_time);
        s_screen->Draw();
        s_screen->Draw2d();
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteGameFont();
    for (const char* name : {"vant-options-back-button.txt", "more1.txt", "more2.txt", "vant-player-button.txt"})
        fuzz::WriteData(name, fuzz::ButtonFile("4\n2\n0\n0", name));
    // The main menu the back button leads to.
    fuzz::SetUpMenuEngine({"pet-main-menu"});
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->RegisterEngineState(kZooListStateName, s_screen = new EsPetListOnlineZoos);
    // Entering asks the server for the list once; no server listens on
    // the default address, and the request's failure is let be.
    engine->ChangeState(kZooListStateName, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool isWholeReply = data[0] % 2 == 0;
    const uint8_t presses = data[1];
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (isWholeReply) {
        SharedPtr<PetListReq> request(new PetListReq(Singleton<PetOnline>::Instance()->GetBaseUrl()));
        request->HandleReply(ResultOf(text));
    } else {
        s_screen->SetListResult(ParseXml(text));
    }
    DrawFrames(2);
    GuiComposite* gui = s_screen->GetScreen();
    for (int i = 0; i < 8 && gui && gui->GetNumChildren() >= 3; ++i) {
        gui->GetChild((presses >> i) & 1 ? 2 : 1)->ExecuteCommand();
        DrawFrames(i % 2 == 0 ? 3 : 9);
    }
    DrawFrames(9);

    const int n = s_screen->GetNumZoos();
    const int first = s_screen->GetFirst();
    if (first % EsPetListOnlineZoos::kZoosPerPage != 0 || first < 0 || (n > 0 && first >= n) ||
        (n == 0 && first != 0) || s_screen->GetLast() != first + EsPetListOnlineZoos::kZoosPerPage ||
        n > EsPetListOnlineZoos::kMaxZoos)
        std::abort();
    int onPage = 0;
    GuiMenu* menu = s_screen->GetZooMenu();
    const int inMenu = menu ? menu->GetNumChildren() : 0;
    // The tiles in sight, of the zoos listed.
    if (inMenu > n)
        std::abort();
    for (int i = 0; i < inMenu; ++i) {
        auto* tile = dynamic_cast<GuiSendable*>(menu->GetChild(i).GetPtr());
        if (!tile || tile->GetNumChildren() != 1 ||
            !dynamic_cast<DownloadCommand*>(tile->GetChild(0)->GetCommand().GetPtr()))
            std::abort();
        float top = 0;
        float left = 0;
        tile->GetLocalPos(top, left);
        onPage += top < 10.0f && left > -3.0f && left < 3.0f;
    }
    if (onPage > EsPetListOnlineZoos::kZoosPerPage)
        std::abort();
    // Back to the first page for the next input.
    Singleton<SingleEngine>::Instance()->ChangeState("pet-main-menu", 1);
    Singleton<SingleEngine>::Instance()->ChangeState(kZooListStateName, 1);
    return 0;
}
