#pragma once
#include "foundation/math/Orientation.h"
#include "scene/leaves/BillBoard.h"

#include <array>

namespace Tovu {

// One element of the trail: a billboard where the player was, fading out.
class TrailBillboard {
public:
    BillBoard& GetBillBoard() { return m_bill; }
    const BillBoard& GetBillBoard() const { return m_bill; }
    // Seconds left to show; also the element's alpha.
    float GetTimeLeft() const { return m_timeLeft; }
    bool IsActive() const { return !m_isInactive; }

    // Shows the billboard at the placement for a second from now.
    void Drop(const Orientation& at);
    // Ages an active element by dt; at no time left it goes out.
    void Age(float dt);

private:
    BillBoard m_bill;
    float m_timeLeft = 0;
    bool m_isInactive = true;
};

// The trail the keeper leaves: a ring of 100 billboards (config
// "pet-trail-bb"). While player 0 moves, an element is dropped a unit above
// where it stands at most once per update and only after more than 0.05 s
// since the last drop; each fades from alpha 1 to nothing within a second.
// The 101st drop reuses the first element, shown or not. The trail follows
// player 0 whoever holds it; nothing of it collides or is saved.
class PlayerTrail {
public:
    static constexpr int kNumElements = 100;

    // The billboard into each element in turn; false at the first that does
    // not load (the loader reports it), the later elements left unloaded.
    bool Load();
    void Update();
    // With depth writes off, so that the trail hides nothing drawn after it.
    void Draw();

    // i must be below kNumElements.
    const TrailBillboard& GetElement(int i) const { return m_elements[i]; }
    // The element the next drop uses.
    int GetNext() const { return m_next; }

private:
    std::array<TrailBillboard, kNumElements> m_elements;
    int m_next = 0;
    float m_timer = 0;
    Orientation m_lastOrientation;
};

}
