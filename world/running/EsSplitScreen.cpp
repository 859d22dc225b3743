/*
 * Shares one engine state among several players by looping over parallel lists of screens, control
 * styles and key maps. Draw, Draw2d and Update use m_currentPlayer itself as loop counter, which
 * is how GetPlayerCamera knows whose camera is wanted during a callback. Input does not go by
 * player: it is passed to all control styles, and keys to all key maps. Null list entries are
 * allowed and skipped.
 */
#include "world/running/EsSplitScreen.h"

#include "foundation/core/Singleton.h"
#include "foundation/render/TovuGL.h"
#include "engine/core/SingleEngine.h"

#include <cassert>

namespace Tovu {

EsSplitScreen::EsSplitScreen() = default;

EsSplitScreen::~EsSplitScreen()
{
    // The screens outlive nothing of ours, but one kept elsewhere must not
    // call back into a state that is gone.
    for (SharedPtr<PlayerScreen>& screen : m_screens) {
        // A screen added to another state since then has that state as its owner and must keep it.
        if (screen && screen->GetOwner() == this)
            screen->SetOwner(nullptr);
    }
}

// The copied list also holds a reference to each style, so a style lives until its call returns
// even if ClearPlayers runs meanwhile. The template can be defined here because it is private and
// its callers are in this file.
template <class Call>
void EsSplitScreen::ForEachControlStyle(Call call)
{
    // A copy: an input may make the derived state change its players.
    const std::vector<SharedPtr<ControlStyle>> styles = m_controlStyles;
    for (const SharedPtr<ControlStyle>& style : styles) {
        if (style)
            call(*style);
    }
}

void EsSplitScreen::Draw()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const int width = engine->GetWindowWidth();
    const int height = engine->GetWindowHeight();
    for (m_currentPlayer = 0; m_currentPlayer < GetNumPlayerScreens(); ++m_currentPlayer) {
        // Held by a pointer of its own, so the screen survives its Draw even if the list is
        // emptied; the count is read again on each pass, and the loop then ends.
        const SharedPtr<PlayerScreen> screen = m_screens[m_currentPlayer];
        TovuGL::PushMatrix();
        if (screen)
            screen->Draw();
        TovuGL::PopMatrix();
        // Put back after each screen, so that a viewport set by one does not carry over to the
        // next.
        engine->SetViewport(width, height);
    }
}

void EsSplitScreen::Update()
{
    EngineState::Update();
    // Not done through ForEachControlStyle, because the index must follow the style: while style 1
    // is updated, GetPlayerCamera answers with the camera of screen 1.
    for (m_currentPlayer = 0; m_currentPlayer < GetNumControlStyles(); ++m_currentPlayer) {
        const SharedPtr<ControlStyle> style = m_controlStyles[m_currentPlayer];
        if (style)
            style->Update();
    }
}

void EsSplitScreen::Draw2d()
{
    SingleEngine* engine = Singleton<SingleEngine>::Instance();
    const int width = engine->GetWindowWidth();
    const int height = engine->GetWindowHeight();
    for (m_currentPlayer = 0; m_currentPlayer < GetNumPlayerScreens(); ++m_currentPlayer) {
        const SharedPtr<PlayerScreen> screen = m_screens[m_currentPlayer];
        if (screen)
            screen->Draw2d();
    }
    engine->SetViewport(width, height);
}

SharedPtr<GameObject> EsSplitScreen::GetCamera()
{
    return GetPlayerCamera();
}

// SetCurrentPlayer takes any number, so both ends are checked: with two screens, -1 and 2 both
// give a null camera.
SharedPtr<Camera> EsSplitScreen::GetPlayerCamera() const
{
    // Outside the loops the index is the number of screens: no screen.
    if (m_currentPlayer < 0 || m_currentPlayer >= GetNumPlayerScreens() || !m_screens[m_currentPlayer])
        return SharedPtr<Camera>();
    return m_screens[m_currentPlayer]->GetCamera();
}

void EsSplitScreen::OnResize(int width, int height)
{
    for (const SharedPtr<PlayerScreen>& screen : m_screens) {
        if (screen)
            screen->Resize(width, height);
    }
}

// This and the input calls below leave m_currentPlayer alone. After an Update with two styles it
// is 2, so with two screens a style asking for the camera here gets null unless SetCurrentPlayer
// was called first.
void EsSplitScreen::OnButton2(bool down)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnButton2(down); });
}

void EsSplitScreen::OnButton3(bool down)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnButton3(down); });
}

void EsSplitScreen::OnUp(bool down)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnUp(down); });
}

void EsSplitScreen::OnDown(bool down)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnDown(down); });
}

void EsSplitScreen::OnLeft(bool down)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnLeft(down); });
}

void EsSplitScreen::OnRight(bool down)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnRight(down); });
}

void EsSplitScreen::OnJoyX(float x)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnJoyX(x); });
}

void EsSplitScreen::OnJoyY(float y)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnJoyY(y); });
}

void EsSplitScreen::OnMousePos(int x, int y)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnMousePos(x, y); });
}

void EsSplitScreen::OnMouseButton(bool down, bool ctrl, bool shift)
{
    ForEachControlStyle([&](ControlStyle& style) { style.OnMouseButton(down, ctrl, shift); });
}

void EsSplitScreen::OnKey(char key, bool down)
{
    // A copy for the same reason as in ForEachControlStyle: a key may lead to a change of the
    // players.
    const std::vector<SharedPtr<Keymap>> keymaps = m_keymaps;
    for (const SharedPtr<Keymap>& keymap : keymaps) {
        if (keymap)
            keymap->OnKey(key, down);
    }
}

void EsSplitScreen::AddPlayerScreen(SharedPtr<PlayerScreen> screen)
{
    if (screen)
        screen->SetOwner(this);
    // A null screen is stored too and keeps its place, so later players' indices still agree
    // across the three lists.
    m_screens.push_back(screen);
}

void EsSplitScreen::AddControlStyle(SharedPtr<ControlStyle> style)
{
    m_controlStyles.push_back(style);
}

void EsSplitScreen::AddKeymap(SharedPtr<Keymap> keymap)
{
    m_keymaps.push_back(keymap);
}

// Owners are released before the lists are emptied, as the screens can no longer be reached
// afterwards. The current player index stays as it is; with no screens left, GetPlayerCamera
// answers null for any value.
void EsSplitScreen::ClearPlayers()
{
    for (SharedPtr<PlayerScreen>& screen : m_screens) {
        if (screen && screen->GetOwner() == this)
            screen->SetOwner(nullptr);
    }
    m_screens.clear();
    m_controlStyles.clear();
    m_keymaps.clear();
}

SharedPtr<PlayerScreen> EsSplitScreen::GetPlayerScreen(int i) const
{
    // The assert is gone in builds with NDEBUG, so the caller must see to the range. The result
    // can be null for a valid index.
    assert(i >= 0 && i < GetNumPlayerScreens());
    return m_screens[i];
}

SharedPtr<ControlStyle> EsSplitScreen::GetControlStyle(int i) const
{
    assert(i >= 0 && i < GetNumControlStyles());
    return m_controlStyles[i];
}

SharedPtr<Keymap> EsSplitScreen::GetKeymap(int i) const
{
    assert(i >= 0 && i < GetNumKeymaps());
    return m_keymaps[i];
}

}
