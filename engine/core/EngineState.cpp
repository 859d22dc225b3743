/*
 * Gives the program's screens their default behaviour: a running clock, a left click made from a
 * press and a release, and message delivery through the engine's object registry. The input
 * handlers besides OnMouseButton are empty, so a derived state overrides just those it needs.
 * SetActive resets the clock and the pending press that Update and OnMouseButton build on.
 */
#include "engine/core/EngineState.h"

#include "engine/messages/Message.h"
#include "engine/core/SingleEngine.h"

#include <limits>

namespace Tovu {

EngineState::EngineState() : m_timeLimit(std::numeric_limits<float>::infinity()) {}

EngineState::~EngineState() = default;

void EngineState::OnNewLevel() {}

void EngineState::OnNewGame() {}

void EngineState::OnNewRoom() {}

void EngineState::SetActive(bool)
{
    m_elapsedTime = 0.0f;
    // A press made before the switch must not pair with a release after it, or the state would get
    // a click that began elsewhere.
    m_isLeftPressSeen = false;
}

bool EngineState::Load()
{
    return true;
}

void EngineState::Unload() {}

void EngineState::Update()
{
    m_elapsedTime += Singleton<SingleEngine>::Instance()->GetDeltaTime();
    // The clock is not reset here, so OnTimeout repeats on each update while the limit stays
    // exceeded. With a limit of 2 and steps of 0.5, the fourth update reaches 2.0 and does
    // nothing; the fifth calls it.
    if (m_elapsedTime > m_timeLimit)
        OnTimeout();
}

void EngineState::Draw2d() {}

void EngineState::Hook11() {}

void EngineState::ClearText()
{
    Singleton<SingleEngine>::Instance()->ClearText();
}

SharedPtr<GameObject> EngineState::GetCamera()
{
    return SharedPtr<GameObject>();
}

void EngineState::DeliverMessage(Message* message)
{
    if (!message)
        return;
    // The local reference keeps the object alive through ReceiveMessage, even if handling the
    // message erases it from the registry.
    SharedPtr<GameObject> object = Singleton<SingleEngine>::Instance()->GetGameObject(message->GetRecipientId());
    if (object)
        object->ReceiveMessage(message);
}

void EngineState::Hook15() {}

void EngineState::Hook16() {}

void EngineState::Hook17() {}

void EngineState::OnResize(int, int) {}

void EngineState::OnButton1(bool) {}

void EngineState::OnButton2(bool) {}

void EngineState::OnButton3(bool) {}

void EngineState::OnButton4(bool) {}

void EngineState::OnButton5(bool) {}

void EngineState::OnButton6(bool) {}

void EngineState::OnButton7(bool) {}

void EngineState::OnButton8(bool) {}

void EngineState::OnUp(bool) {}

void EngineState::OnDown(bool) {}

void EngineState::OnLeft(bool) {}

void EngineState::OnRight(bool) {}

void EngineState::OnJoyX(float) {}

void EngineState::OnJoyY(float) {}

void EngineState::OnMousePos(int, int) {}

void EngineState::OnMouseButton(bool down, bool, bool)
{
    if (down) {
        m_isLeftPressSeen = true;
        return;
    }
    if (m_isLeftPressSeen) {
        OnButton1(true);
        m_isLeftPressSeen = false;
    }
}

void EngineState::OnDoubleClick() {}

void EngineState::OnRightButton(bool, bool, bool) {}

void EngineState::OnMiddleButton(bool, bool, bool) {}

void EngineState::OnKey(char, bool) {}

void EngineState::OnSpecialEvent(SpecialEvent*) {}

void EngineState::Hook40(SharedPtr<GameObject>) {}

void EngineState::OnQuit() {}

void EngineState::OnTimeout() {}

}
