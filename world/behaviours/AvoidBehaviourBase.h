#pragma once
#include "world/behaviours/Behaviour.h"
#include "foundation/math/WallPoly.h"

namespace Tovu {

class VertexBase;

// A behaviour that looks ahead along its NPC's heading for walls and reports
// what it finds through hooks that derived behaviours fill in; by itself it
// does nothing. Derived behaviours call CheckForWalls from their Update while
// they walk towards a goal and steer by the wall it keeps.
//
// Every check that finds walls calls OnWallAhead; the first check that finds
// none after one that did calls OnWayClear once. Time spent with walls ahead
// is summed over such checks only and, each time it passes the check
// interval, OnAvoidTimeUp is called and the sum starts again from 0.
class AvoidBehaviourBase : public Behaviour {
public:
    // Used until a derived behaviour sets its own check interval.
    static constexpr float kDefaultCheckInterval = 1.0f;

    AvoidBehaviourBase() = default;
    ~AvoidBehaviourBase() override = default;

    void Update() override {}
    void Draw() override {}

    // Sweeps a sphere of the probe radius level along the heading, from the
    // NPC's position raised by "avoid-look-height" to the look-ahead distance
    // in front, through the NPC's gathered walls. Of the walls hit it keeps
    // the one whose centroid lies farthest from the NPC. Needs an NPC; does
    // nothing without one.
    virtual void CheckForWalls();
    // At the end of every check that finds walls.
    virtual void OnWallAhead() {}
    // When the time spent with walls ahead has passed the check interval;
    // before OnWallAhead of the same check.
    virtual void OnAvoidTimeUp() {}
    // At the first check that finds no wall after checks that did.
    virtual void OnWayClear() {}

    float GetLookAheadDistance() const { return m_lookAheadDistance; }
    void SetLookAheadDistance(float distance) { m_lookAheadDistance = distance; }
    float GetProbeRadius() const { return m_probeRadius; }
    bool IsAvoiding() const { return m_isAvoiding; }
    // A copy of the wall chosen by the last check that found walls; all zero
    // before the first.
    const WallPoly& GetWall() const { return m_wall; }
    float GetAvoidTime() const { return m_avoidTime; }
    float GetCheckInterval() const { return m_checkInterval; }
    void SetCheckInterval(float seconds) { m_checkInterval = seconds; }

protected:
    float m_lookAheadDistance = 4.0f;
    bool m_isAvoiding = false;
    float m_probeRadius = 1.0f;
    WallPoly m_wall;
    float m_avoidTime = 0;
    float m_checkInterval = kDefaultCheckInterval;
};

// Ranks wall a before wall b when a's centroid lies farther from the position
// than b's. With std::nth_element at the first place it brings the farthest
// wall to the front.
class NearestWallSorter {
public:
    NearestWallSorter(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}
    explicit NearestWallSorter(const VertexBase& position);

    bool operator()(const WallPoly& a, const WallPoly& b) const;

private:
    float m_x;
    float m_y;
    float m_z;
};

}
