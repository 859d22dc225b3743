#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

namespace Tovu {

class GuiMenu;

// The pet game's main menu ("pet-main-menu"), reached from the title's and
// the demo's start buttons and from the screens it opens: five tiles of
// "pet-main-menu.txt" that fly in from below one after another whenever the
// menu opens, over the screen style. Its items start a game (the player
// choice, or the name entry while the roster is empty), open the player
// names, open the options, quit the program and open the list of the zoos
// on the zoo server ("pet-list-zoos"), where no game is being played that
// a visit could replace. Each opening plays the
// sound of config "portal", forgets the players of any earlier game and
// starts a 20 second count, after which the attract-mode demo ("pet-demo")
// takes over; while no demo is registered the menu stays and counts again.
// Quitting the program here saves nothing: no zoo is being played.
class EsPetMainMenu : public EngineStateText {
public:
    static constexpr const char* kStateName = "pet-main-menu";
    static const char* GetStateName() { return kStateName; }

    EsPetMainMenu();
    ~EsPetMainMenu() override;

    // Builds the menu from "pet-main-menu.txt" (LoadPetMenu); false after the
    // file's report.
    bool Load() override;
    // Prints "MAIN MENU!! active: " and the flag on standard output.
    void SetActive(bool active) override;
    void Draw() override;
    void Draw2d() override;
    void OnUp(bool) override {}
    void OnDown(bool) override {}
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnQuit() override {}
    void OnTimeout() override;

    // Null until loaded.
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }

private:
    SharedPtr<GuiMenu> m_menu;
};

}
