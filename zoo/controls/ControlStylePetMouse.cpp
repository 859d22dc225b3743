/*
 * Passes the second and third buttons on to RunAction with the press or release flag as it came,
 * and overrides the mouse and update handlers with empty bodies so that the base class's versions
 * do not run.
 */
#include "zoo/controls/ControlStylePetMouse.h"

#include "scene/solids/SolidComponent.h"

namespace Tovu {

ControlStylePetMouse::ControlStylePetMouse(SharedPtr<SolidComponent> solid) : m_solid(solid)
{
}

ControlStylePetMouse::~ControlStylePetMouse() = default;

void ControlStylePetMouse::OnButton2(bool down)
{
    RunAction(down);
}

void ControlStylePetMouse::OnButton3(bool down)
{
    RunAction(down);
}

void ControlStylePetMouse::OnMousePos(int x, int y)
{
    (void)x;
    (void)y;
}

void ControlStylePetMouse::OnMouseButton(bool down, bool ctrl, bool shift)
{
    (void)down;
    (void)ctrl;
    (void)shift;
}

void ControlStylePetMouse::Update()
{
}

SharedPtr<SolidComponent> ControlStylePetMouse::GetSolid() const
{
    return m_solid;
}

}
