#pragma once
#include "gui/buttons/GuiTextButton.h"

namespace Tovu {

class ArtefactOrgan;

// One key of the organ's on-screen keyboard (GUI element type
// "organ-key"), loaded as a text button: it sounds its note while the
// mouse holds it, and stops when the mouse lets go or leaves it. A key
// that belongs to no organ does nothing.
class GuiOrganKey : public GuiTextButton {
public:
    GuiOrganKey();
    ~GuiOrganKey() override;

    void OnPressed() override;
    void OnReleased() override;
    void OnDragOut() override;
    void OnDragIn() override;

    // The organ owns the key's keyboard, so the plain pointer never
    // outlives it.
    void SetOrgan(ArtefactOrgan* organ, int index);
    int GetKeyIndex() const { return m_index; }
    // Whether the mouse is over the shown key now, as a drawing would find
    // it (IsMouseOver answers what the last drawing found).
    bool IsUnderMouse() const;
    ArtefactOrgan* GetOrgan() const { return m_organ; }

private:
    int m_index = 0;
    ArtefactOrgan* m_organ = nullptr;
};

// Registers the GUI element type "organ-key".
void RegisterGuiOrganKey();

}
