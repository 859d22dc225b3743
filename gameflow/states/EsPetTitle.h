#pragma once
#include "world/objects/CharacterList.h"
#include "gui/screens/EngineStateTitle.h"

namespace Tovu {

// The pet game's title screen ("pet-title"): the game's name in 3-D
// letters (the solid of config "title_comp") over the screen style's sky
// and rising hearts, the mascot "tovu" below it, the title song,
// the start button that opens the main menu and, in the top left corner,
// the exit button that quits the program.
//
// Every visit waits 3 seconds for a choice and then hands over to the
// attract-mode demo ("pet-demo") at once; while no demo is registered the
// title stays and waits again, silently. Keys do nothing here, and quitting
// the program from the title saves nothing: no zoo is being played.
class EsPetTitle : public EngineStateTitle {
public:
    static constexpr const char* kStateName = "pet-title";
    static constexpr const char* kDemoState = "pet-demo";
    static constexpr float kWaitSeconds = 3.0f;
    static const char* GetStateName() { return kStateName; }

    EsPetTitle();
    ~EsPetTitle() override;

    // The title base's background and buttons, the title letters, the
    // background picture of config "word-bg" and the mascot. False after
    // "Failed to load title letters." (reported) or "Failed to load
    // character" (on standard output), or the base's report.
    bool Load() override;
    void SetActive(bool active) override;
    void Draw() override;
    // The start button, then the exit button.
    void Draw2d() override;
    void OnMousePos(int x, int y) override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;
    void OnKey(char, bool) override {}
    void OnQuit() override {}
    void OnTimeout() override;

    const CharacterList& GetMascot() const { return m_mascot; }
    float GetTextHeight() const { return m_textHeight; }

private:
    CharacterList m_mascot;
};

}
