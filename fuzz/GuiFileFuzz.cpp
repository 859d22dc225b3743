// Feeds arbitrary bytes to the GUI file readers as a file in memory (after
// its version line). The first byte chooses the reader: a composite, a
// layout, a menu of plain buttons, a menu of flying buttons, a button, a
// text button, a text, or one child made through the element factory from
// its type-name line. What loads is then placed, rendered with the mouse
// over it and beside it, clicked, sent flying and drawn on.
//
// The data folder holds the fuzzing folder's picture "t.bmp", a font
// of white glyphs and "b.txt", the text-button file the menus
// load each button from.
#include "foundation/core/Singleton.h"
#include "foundation/files/File.h"
#include "foundation/files/FileImplMem.h"
#include "engine/core/SingleEngine.h"
#include "scene/text/FontManager.h"
#include "fuzz/MenuFuzzSupport.h"
#include "gui/buttons/GuiButton.h"
#include "gui/buttons/GuiText.h"
#include "gui/buttons/GuiTextButton.h"
#include "gui/containers/ButtonCreator.h"
#include "gui/containers/GuiComposite.h"
#include "gui/containers/GuiLayout.h"
#include "gui/containers/GuiMenu.h"
#include "gui/containers/GuiSendable.h"
#include "gui/elements/SingleGuiFactory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace Tovu;

void SetUpGuiFuzzing()
{
    fuzz::SetUpSceneFuzzing();
    fuzz::WriteGameFont();
    fuzz::WriteData("b.txt", fuzz::ButtonFile("7\n1.5\n2\n3", "Button", "0.75"));
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    engine->SetViewport(640, 480);
    engine->SetConfigValue("fonts", "fonts.txt");
    if (!Singleton<FontManager>::Instance()->Init())
        std::abort();
}

SharedPtr<GuiElement> MakeReader(uint8_t kind, File& file)
{
    switch (kind % 8) {
    case 0: return SharedPtr<GuiElement>(new GuiComposite);
    case 1: return SharedPtr<GuiElement>(new GuiLayout);
    case 2:
    case 3: {
        SharedPtr<ButtonCreator> creator(kind % 8 == 2 ? new ButtonCreator : new SendableButtonCreator);
        creator->SetSize(7, 1.5f);
        creator->SetButtonFile("b.txt");
        SharedPtr<GuiMenu> menu(new GuiMenu);
        menu->SetButtonCreator(creator);
        menu->SetFont(GetGameFont());
        return menu;
    }
    case 4: return SharedPtr<GuiElement>(new GuiButton);
    case 5: return SharedPtr<GuiElement>(new GuiTextButton);
    case 6: return SharedPtr<GuiElement>(new GuiText);
    default: return Singleton<SingleGuiFactory>::Instance()->CreateFromFile(&file);
    }
}

void Action()
{
}

// Every child of a composite, and theirs, flies somewhere.
void SendAll(GuiElement* element, float time)
{
    auto* composite = dynamic_cast<GuiComposite*>(element);
    if (!composite)
        return;
    if (auto* sendable = dynamic_cast<GuiSendable*>(composite))
        sendable->SendTo(9, 14, time);
    for (int i = 0; i < composite->GetNumChildren(); ++i)
        SendAll(composite->GetChild(i).GetPtr(), time);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpGuiFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    File file(true, File::kImplMemory);
    static_cast<FileImplMem*>(file.GetImpl().GetPtr())
        ->SetData(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!file.OpenRead("fuzz-gui.txt", false, false))
        return 0;
    SharedPtr<GuiElement> element = MakeReader(data[0], file);
    if (!element || !element->Load(&file))
        return 0;

    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    element->SetCommandFunc(&Action);
    element->SetLocalPos(1, 2);
    SendAll(element.GetPtr(), 0.2f);
    double time = engine->GetElapsedTime();
    const int kMice[][2] = {{320, 240}, {100, 400}, {-5, 10}, {640, 480}, {320, 240}};
    for (const auto& mouse : kMice) {
        MouseX = mouse[0];
        MouseY = mouse[1];
        time += 0.03;
        engine->SetTime(time);
        element->Render();
        element->OnMousePos(mouse[0], mouse[1]);
        element->OnMouseButton(true, false, false);
        element->Render();
        element->OnMouseButton(false, false, false);
    }
    element->OnKey(27);
    element->SetEnabled(false);
    element->Render();
    SendAll(element.GetPtr(), 0.0f);
    element->Render();
    return 0;
}
