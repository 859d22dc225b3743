#pragma once
#include "foundation/core/SharedPtr.h"
#include "gui/screens/EngineStateText.h"

#include <string>

namespace Tovu {

class GuiComposite;
class GuiLayout;

// The screen a zoo that did not load leads to ("pet-load-failed"): the
// player's own zoo at the start of a game, or a zoo downloaded from the
// zoo server. Over the screen style it shows the layout
// "layout-tkn-load-failed.txt", whose "ok-button" goes back to the title
// ("pet-title") at once; it has no time-out.
//
// Whoever opens it may say where the zoo that did not load was kept
// (SetKeptZoo, before or after changing to it); the screen then tells the
// player the file's name and the save folder. Leaving the screen forgets
// the name.
class EsPetLoadFailed : public EngineStateText {
public:
    static constexpr const char* kStateName = "pet-load-failed";
    static constexpr const char* kLayoutFile = "layout-tkn-load-failed.txt";

    EsPetLoadFailed();
    ~EsPetLoadFailed() override;

    // Loads the layout; false, after "Failed to load GUI for load failed",
    // when it cannot be loaded or has no "ok-button".
    bool Load() override;
    void SetActive(bool active) override;
    // Nothing: the screen waits for its button.
    void Update() override;
    void Draw() override;
    void Draw2d() override;
    void OnMouseButton(bool down, bool ctrl, bool shift) override;

    // The kept zoo's file name in the save folder; empty for none.
    void SetKeptZoo(const std::string& fileName) { m_keptZoo = fileName; }
    const std::string& GetKeptZoo() const { return m_keptZoo; }
    // Null until loaded.
    GuiLayout* GetLayout() const { return m_layout.GetPtr(); }

private:
    // The lines on the kept zoo, made afresh when its name changes.
    void BuildKeptLines();

    SharedPtr<GuiLayout> m_layout;
    std::string m_keptZoo;
    SharedPtr<GuiComposite> m_keptLines;
    std::string m_keptLinesZoo;
};

}
