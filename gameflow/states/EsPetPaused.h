#pragma once
#include "foundation/core/SharedPtr.h"
#include "engine/core/EngineState.h"

namespace Tovu {

class GuiMenu;

// The pause menu of a running zoo ("pet-paused"), opened by the zoo's
// escape key and button and returned to by the options and achievements
// screens it opens: five tiles of "pet-pause-menu.txt" that fly in
// together from below whenever it opens, over the zoo as it was left
// (drawn, not updated, tinted blue) and the screen style's rising hearts.
// Its items resume the zoo, open the options, save and leave (the zoo is
// saved, the achievements screen shows on the way to the title and the
// statistics go to the zoo server), open the achievements and put the
// running zoo on the zoo server ("pet-upload", which comes back here).
// The zoo server's replies are handled while it shows.
//
// Quitting the program while it shows is the zoo's own quit, which saves
// the zoo once a game has started there; after a save and leave that
// stayed here (no achievements screen to go to), the zoo is not saved
// again. A save and leave whose save fails tells the player and stays, so
// that the zoo is not left unsaved.
class EsPetPaused : public EngineState {
public:
    static constexpr const char* kStateName = "pet-paused";

    EsPetPaused();
    ~EsPetPaused() override;

    // Builds the menu from "pet-pause-menu.txt" (LoadPetMenu); false after
    // the file's report.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    // The zoo server's replies; the zoo itself does not run.
    void Update() override;
    void Draw2d() override;
    void OnUp(bool) override {}
    void OnDown(bool) override {}
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnQuit() override;

    // Null until loaded.
    GuiMenu* GetMenu() const { return m_menu.GetPtr(); }
    // Whether the zoo has been saved since the menu last opened.
    bool IsZooSaved() const { return m_isZooSaved; }
    void SetZooSaved(bool isSaved) { m_isZooSaved = isSaved; }

private:
    SharedPtr<GuiMenu> m_menu;
    bool m_isZooSaved = false;
};

}
