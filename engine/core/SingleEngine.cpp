/*
 * Routes start-up hooks, input, state changes and colours through the process's one engine object.
 * Input handlers first update the shared mouse values or filter repeats, then call the current
 * state, and do nothing more when there is none. ChangeState finds its target by name and either
 * switches at once through SwitchTo or parks it as the pending state behind a fade-out. While a
 * fade runs, m_fadeMode holds back buttons and directions, whereas keys, mouse events and stick
 * axes still pass. The colour stack keeps finished products, so its top is always what the
 * renderer was last given here.
 */
#include "engine/core/SingleEngine.h"

#include "foundation/core/Singleton.h"
#include "foundation/sound/SoundPlayer.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameState.h"
#include "engine/core/TextWriterBase.h"

namespace Tovu {

int MouseX = 0;
int MouseY = 0;
bool LeftButtonDown = false;
bool RightButtonDown = false;
bool MiddleButtonDown = false;

SingleEngine* Engine()
{
    return Singleton<SingleEngine>::Instance();
}

void ScreenShake::Start(float duration, float size)
{
    m_isActive = true;
    m_time = 0.0f;
    m_duration = duration;
    m_size = size;
}

void ScreenShake::Reset()
{
    m_isActive = false;
    m_time = 0.0f;
    m_duration = 0.0f;
    m_size = 1.0f;
}

bool ScreenShake::Advance(float deltaTime, float& d)
{
    if (!m_isActive)
        return false;
    // Time is added before the test, so the first frame is already below full size. With size 4
    // and duration 2, the offset limit after 0.5 s is 4 * 1.5 / 2 = 3. When false is returned, d
    // is left as the caller had it.
    m_time += deltaTime;
    // A shake of no length is over at once; the size below would be 0 / 0.
    if (m_time > m_duration || m_duration <= 0.0f) {
        Reset();
        return false;
    }
    d = m_size * (m_duration - m_time) / m_duration;
    return true;
}

std::vector<SingleEngine::ConstructionHook>& SingleEngine::ConstructionHooks()
{
    static std::vector<ConstructionHook> hooks;
    return hooks;
}

void SingleEngine::AddConstructionHook(ConstructionHook hook)
{
    // The hook is stored even when it also runs at once, so an engine constructed later runs it
    // too.
    ConstructionHooks().push_back(hook);
    if (Singleton<SingleEngine>::Exists())
        hook(*Singleton<SingleEngine>::Instance());
}

SingleEngine::SingleEngine()
{
    // Made before the hooks run, because a hook receives this engine and may ask for its game
    // state.
    m_gameState = std::make_unique<GameState>();
    m_screenShake.Reset();
    // By index: a hook may add another, which then runs too.
    std::vector<ConstructionHook>& hooks = ConstructionHooks();
    for (size_t i = 0; i < hooks.size(); ++i)
        hooks[i](*this);
}

SingleEngine::~SingleEngine()
{
    // The registry's objects go with the engine.
    ++s_registryVersion;
}

void SingleEngine::SetPaused(bool paused)
{
    // A resume without a pause would put the clock back to an old time.
    if (paused == m_isPaused)
        return;
    // The flag changes before SetTime is called, so the clock is put back with the engine already
    // counted as resumed.
    m_isPaused = paused;
    if (paused)
        m_pauseTime = m_time;
    else
        SetTime(m_pauseTime);
}

void SingleEngine::SetLetterbox(bool on)
{
    // IsLetterboxed tests this value against 0, so the value for "on" must stay non-zero.
    m_letterbox = on ? 2.5f : 0.0f;
}

void SingleEngine::SetClearColour(float r, float g, float b)
{
    m_clearR = r;
    m_clearG = g;
    m_clearB = b;
}

void SingleEngine::RegisterEngineState(const std::string& name, EngineState* state)
{
    m_states[name] = state;
}

SharedPtr<EngineState> SingleEngine::GetEngineState(const std::string& name) const
{
    auto it = m_states.find(name);
    return it == m_states.end() ? SharedPtr<EngineState>() : it->second;
}

SharedPtr<EngineState> SingleEngine::GetCurrentState() const
{
    return m_currentState;
}

SharedPtr<GameObject> SingleEngine::GetCamera() const
{
    return m_currentState ? m_currentState->GetCamera() : SharedPtr<GameObject>();
}

void SingleEngine::ChangeState(const std::string& name, int mode)
{
    SharedPtr<EngineState> target = GetEngineState(name);
    if (!target) {
        ReportError("No engine state called " + name);
        return;
    }
    // During a fade-out the current state is still the old one, so asking for the old state again
    // returns here and does not cancel the pending change.
    if (target.GetPtr() == m_currentState.GetPtr())
        return;
    switch (mode) {
    case 0:
        if (m_fadeMode != kFadeSteady)
            return;
        m_fadeMode = kFadeOut;
        // The two fades start from opposite ends: a fade-out at level 1, a fade-in at level 0.
        m_fadeLevel = 1.0f;
        m_pendingState = target;
        ClearText();
        break;
    case 1:
        if (m_fadeMode != kFadeSteady)
            return;
        SwitchTo(target);
        ClearText();
        break;
    case 2:
        // Mode 2 has no fade check, so it also works in the middle of a fade. SwitchTo drops any
        // pending target, and the fade-in replaces the fade that was running.
        SwitchTo(target);
        m_fadeLevel = 0.0f;
        m_fadeMode = kFadeIn;
        break;
    default:
        break;
    }
}

// The target must not be null, since it is activated without a check; ChangeState has already
// turned unknown names away. The old state is deactivated while it is still the current one, and
// the new one is activated only after it has become current. A running shake ends here, so it does
// not carry over into the new scene.
void SingleEngine::SwitchTo(SharedPtr<EngineState> target)
{
    // Keep the old state alive through its deactivation, even if the switch
    // drops the engine's last reference to it.
    SharedPtr<EngineState> old = m_currentState;
    if (old)
        old->SetActive(false);
    m_currentState = target;
    m_currentState->SetActive(true);
    m_pendingState = nullptr;
    m_screenShake.Reset();
}

void SingleEngine::StartGame(bool resetObjects)
{
    if (resetObjects) {
        // The loop walks a copy, so SetState may add or erase registered objects without upsetting
        // the iteration, and the copied references keep each object alive until the loop ends.
        GameObjectMap objects = m_gameObjects;
        for (auto& entry : objects)
            entry.second->SetState(0);
    }
    // Copies of the references, in case a state registers another one.
    std::map<std::string, SharedPtr<EngineState>> states = m_states;
    // Each state gets its game, level and room calls in that order before the next state, by name,
    // gets its first.
    for (auto& entry : states) {
        entry.second->OnNewGame();
        entry.second->OnNewLevel();
        entry.second->OnNewRoom();
    }
    // Clearing comes last, so messages and text left by the calls above go too.
    ClearMessageQueue();
    ClearText();
}

void SingleEngine::OnNewRoom()
{
    std::map<std::string, SharedPtr<EngineState>> states = m_states;
    for (auto& entry : states)
        entry.second->OnNewRoom();
}

void SingleEngine::OnButton1(bool down)
{
    if (IsFading() || !m_currentState)
        return;
    m_currentState->OnButton1(down);
}

void SingleEngine::OnUp(bool down)
{
    if (IsFading() || !m_currentState)
        return;
    // The extra flag lets the very first event through even when it is a release. Left and right
    // have no such flag: their stored value starts as false, so an initial release is dropped as a
    // repeat.
    if (m_hasLastUp && m_lastUp == down)
        return;
    m_hasLastUp = true;
    m_lastUp = down;
    m_currentState->OnUp(down);
}

void SingleEngine::OnDown(bool down)
{
    if (IsFading() || !m_currentState)
        return;
    if (m_hasLastDown && m_lastDown == down)
        return;
    m_hasLastDown = true;
    m_lastDown = down;
    m_currentState->OnDown(down);
}

void SingleEngine::OnLeft(bool down)
{
    if (IsFading() || !m_currentState || m_lastLeft == down)
        return;
    m_lastLeft = down;
    m_currentState->OnLeft(down);
}

void SingleEngine::OnRight(bool down)
{
    if (IsFading() || !m_currentState || m_lastRight == down)
        return;
    m_lastRight = down;
    m_currentState->OnRight(down);
}

void SingleEngine::OnKey(char key, bool down)
{
    if (m_currentState)
        m_currentState->OnKey(key, down);
}

void SingleEngine::OnMousePos(int x, int y)
{
    // Stored before the state is told, and even without a state, so its handler already reads the
    // new position.
    MouseX = x;
    MouseY = y;
    if (m_currentState)
        m_currentState->OnMousePos(x, y);
}

void SingleEngine::OnMouseButton(bool down, bool ctrl, bool shift)
{
    LeftButtonDown = down;
    // The configuration is read on the first button event only; a value changed later has no
    // effect on this engine.
    if (!m_hasDoubleClickTime) {
        m_doubleClickTime = GetConfigFloat("double-click-max-time");
        m_hasDoubleClickTime = true;
    }
    if (down) {
        // A local reference keeps the state alive if its handler switches
        // away from it.
        SharedPtr<EngineState> state = m_currentState;
        if (m_hasPreviousPress && m_doubleClickTime > m_time - m_previousPressTime && state)
            state->OnDoubleClick();
        m_hasPreviousPress = true;
        // Each press becomes the reference for the next, so three quick presses give two double
        // clicks, on the second and the third.
        m_previousPressTime = m_time;
    }
    // The double-click handler may have changed the state: the press goes to
    // the state that is current now.
    SharedPtr<EngineState> state = m_currentState;
    if (state)
        state->OnMouseButton(down, ctrl, shift);
}

void SingleEngine::OnRightButton(bool down, bool ctrl, bool shift)
{
    RightButtonDown = down;
    if (m_currentState)
        m_currentState->OnRightButton(down, ctrl, shift);
}

void SingleEngine::OnMiddleButton(bool down, bool ctrl, bool shift)
{
    MiddleButtonDown = down;
    if (m_currentState)
        m_currentState->OnMiddleButton(down, ctrl, shift);
}

void SingleEngine::OnSpecialEvent(SpecialEvent* event)
{
    if (m_currentState)
        m_currentState->OnSpecialEvent(event);
}

void SingleEngine::OnQuit()
{
    if (m_currentState)
        m_currentState->OnQuit();
}

void SingleEngine::OnButton2(bool down)
{
    if (IsFading() || !m_currentState)
        return;
    m_currentState->OnButton2(down);
}

void SingleEngine::OnButton3(bool down)
{
    if (IsFading() || !m_currentState)
        return;
    m_currentState->OnButton3(down);
}

void SingleEngine::OnJoyX(float x)
{
    if (m_currentState)
        m_currentState->OnJoyX(x);
}

void SingleEngine::OnJoyY(float y)
{
    if (m_currentState)
        m_currentState->OnJoyY(y);
}

void SingleEngine::PushColour(float r, float g, float b, float a)
{
    Colour below = m_colours.empty() ? Colour(1.0f, 1.0f, 1.0f, 1.0f) : m_colours.back();
    // Tints build up: pushing red 0.5 twice on an empty stack gives 0.5 and then 0.25.
    Colour colour(r * below.R(), g * below.G(), b * below.B(), a * below.A());
    SetRendererColour(colour);
    m_colours.push_back(colour);
}

void SingleEngine::PushColourAbsolute(float r, float g, float b, float a)
{
    // Later PushColour calls multiply by this colour alone, so whatever lies below it has no
    // influence until it is popped.
    Colour colour(r, g, b, a);
    SetRendererColour(colour);
    m_colours.push_back(colour);
}

void SingleEngine::PopColour()
{
    if (!m_colours.empty())
        m_colours.pop_back();
    // The renderer colour is set even when the stack was already empty, which brings it back to
    // white.
    SetRendererColour(m_colours.empty() ? Colour(1.0f, 1.0f, 1.0f, 1.0f) : m_colours.back());
}

void SingleEngine::SetTextWriter(std::unique_ptr<TextWriterBase> writer)
{
    m_textWriter = std::move(writer);
}

void SingleEngine::ClearText()
{
    if (m_textWriter)
        m_textWriter->Clear();
}

void SingleEngine::SetProgressCallback(void (*callback)())
{
    m_progressCallback = callback;
}

SharedPtr<DayNightSkyBase> SingleEngine::GetSky() const
{
    return m_sky;
}

void SingleEngine::SetSky(SharedPtr<DayNightSkyBase> sky)
{
    m_sky = sky;
}

}
