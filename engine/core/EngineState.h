#pragma once
#include "foundation/core/Shareable.h"
#include "foundation/core/SharedPtr.h"
#include "engine/objects/GameObject.h"

#include <string>

namespace Tovu {

class Message;
class SpecialEvent;

// One screen or mode of the program (logo, menus, loading, the running game
// and so on). The engine keeps every state in its registry by name, makes one
// of them current and calls it once a frame to update and draw it, and once
// per input event. Operations are in a fixed order; unless noted the base
// does nothing. A state is created once by a static initialiser and lives
// until program exit.
class EngineState : public Shareable {
public:
    EngineState();
    ~EngineState() override;

    virtual void OnNewLevel();
    virtual void OnNewGame();
    virtual void OnNewRoom();
    // Restarts the elapsed time and forgets a left press, for either value.
    virtual void SetActive(bool active);
    // Loads the state's own files once during start-up loading; false fails
    // the loading.
    virtual bool Load();
    virtual void Unload();
    virtual void Draw() = 0;
    // Advances the elapsed time by the engine's time step and calls
    // OnTimeout once it is strictly greater than the time limit. States that
    // override Update call this as part of theirs.
    virtual void Update();
    virtual void Draw2d();
    virtual void Hook11();
    // Clears the engine's on-screen message lines.
    virtual void ClearText();
    // The camera the state draws with; null when it shows no scene. The
    // engine core knows a camera only as the game object whose orientation
    // is the eye; the running-game states hand out their Camera objects.
    virtual SharedPtr<GameObject> GetCamera();
    // Hands the message to the game object with the recipient id; dropped
    // when there is none.
    virtual void DeliverMessage(Message* message);
    virtual void Hook15();
    virtual void Hook16();
    virtual void Hook17();
    virtual void OnResize(int width, int height);
    virtual void OnButton1(bool down);
    virtual void OnButton2(bool down);
    virtual void OnButton3(bool down);
    virtual void OnButton4(bool down);
    virtual void OnButton5(bool down);
    virtual void OnButton6(bool down);
    virtual void OnButton7(bool down);
    virtual void OnButton8(bool down);
    virtual void OnUp(bool down);
    virtual void OnDown(bool down);
    virtual void OnLeft(bool down);
    virtual void OnRight(bool down);
    virtual void OnJoyX(float x);
    virtual void OnJoyY(float y);
    // Window pixels, origin at the top left.
    virtual void OnMousePos(int x, int y);
    // Left button. The base turns a press followed by a release into one
    // OnButton1(true), delivered at the release.
    virtual void OnMouseButton(bool down, bool ctrl, bool shift);
    virtual void OnDoubleClick();
    virtual void OnRightButton(bool down, bool ctrl, bool shift);
    virtual void OnMiddleButton(bool down, bool ctrl, bool shift);
    virtual void OnKey(char key, bool down);
    virtual void OnSpecialEvent(SpecialEvent* event);
    // Called on the current state with each game object just registered.
    virtual void Hook40(SharedPtr<GameObject> object);
    virtual void OnQuit();
    virtual void OnTimeout();

    std::string GetNextState() const { return m_nextState; }
    void SetNextState(const std::string& name) { m_nextState = name; }
    void SetTimeLimit(float seconds) { m_timeLimit = seconds; }

protected:
    // For screens that count their own time or restart it at other moments
    // than activation (text screens, menus, the demo).
    float GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds) { m_elapsedTime = seconds; }
    float GetTimeLimit() const { return m_timeLimit; }
    // Whether a left press is waiting for its release to become a click.
    bool IsLeftPressSeen() const { return m_isLeftPressSeen; }
    void ForgetLeftPress() { m_isLeftPressSeen = false; }

private:
    float m_elapsedTime = 0.0f;
    // Never expires until a derived state sets a limit.
    float m_timeLimit;
    bool m_isLeftPressSeen = false;
    std::string m_nextState;
};

}
