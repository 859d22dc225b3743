/*
 * Turns mouse events on one on-screen key into notes: pressing or dragging in goes through the
 * organ, while letting go or dragging out releases the note through a static call. SetOrgan must
 * come first, as a key without an organ ignores them.
 */
#include "gameflow/artefacts/GuiOrganKey.h"

#include "foundation/core/Singleton.h"
#include "gui/elements/SingleGuiFactory.h"
#include "gameflow/artefacts/ArtefactOrgan.h"

namespace Tovu {

namespace {

GuiElement* MakeOrganKey()
{
    return new GuiOrganKey;
}

}

GuiOrganKey::GuiOrganKey() = default;

GuiOrganKey::~GuiOrganKey() = default;

void GuiOrganKey::OnPressed()
{
    if (m_organ)
        m_organ->KeyDown(m_index);
}

void GuiOrganKey::OnReleased()
{
    if (m_organ)
        ArtefactOrgan::NoteOff(ArtefactOrgan::NoteOf(m_index));
}

void GuiOrganKey::OnDragOut()
{
    if (m_organ)
        ArtefactOrgan::NoteOff(ArtefactOrgan::NoteOf(m_index));
}

void GuiOrganKey::OnDragIn()
{
    if (m_organ)
        m_organ->KeyDown(m_index);
}

bool GuiOrganKey::IsUnderMouse() const
{
    // A hidden key must not count, so visibility is tested before the hit.
    return IsVisible() && IsHit();
}

void GuiOrganKey::SetOrgan(ArtefactOrgan* organ, int index)
{
    m_organ = organ;
    m_index = index;
}

void RegisterGuiOrganKey()
{
    Singleton<SingleGuiFactory>::Instance()->Add("organ-key", &MakeOrganKey);
}

}
