#pragma once
#include "engine/core/SingleEngine.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/VertexBase.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/player/PetPlayer.h"
#include "tests/gameflow/states/PetMainDrawnTest.h"
#include "tests/gameflow/states/ZooCameraProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tovu {

// A drawn test of the running zoo that plays the keeper as a player does:
// clicks on the ground walk him, the action key (the space bar) picks up,
// drops and turns the tutorial's pages. FindKeeper, after StartPetMain,
// finds him.
class ZooKeeperDrawnTest : public PetMainDrawnTest {
protected:
    ZooKeeperDrawnTest(int width, int height, double frameSeconds) : PetMainDrawnTest(width, height, frameSeconds) {}

    void FindKeeper()
    {
        m_keeper = dynamic_cast<PetPlayer*>(m_engine->GetGameObject(PetPlayer::kPlayerId).GetPtr());
        ASSERT_NE(m_keeper, nullptr) << "the level's keeper is the zookeeper";
    }

    // Where the point shows in this test's window.
    Pixel Project(const VertexBase& point) const { return ProjectToWindow(point, m_width, m_height); }

    // A press and release of the space bar, as the window's keyboard
    // events reach the engine, a frame after each.
    void PressActionKey()
    {
        m_engine->OnButton1(true);
        RunFrames(1);
        m_engine->OnButton1(false);
        RunFrames(1);
    }

    // Turns every page of the tutorial box with the action key, as a player
    // does, giving each page time to type itself in; how many presses it
    // took.
    int CloseNotes()
    {
        Tutorial* tutorial = Singleton<Tutorial>::Instance();
        int presses = 0;
        for (; presses < 20 && tutorial->IsVisible(); ++presses) {
            RunFrames(40);
            PressActionKey();
            RunFrames(2);
        }
        EXPECT_FALSE(tutorial->IsVisible()) << tutorial->GetShowingText();
        return presses;
    }

    // A click on the ground where the window shows the point, which must
    // lie in the window and off the HUD's buttons: the mouse moves over it,
    // a drawing sees it there, then the left button goes down and, a frame
    // later, up. The keeper is sent there, to within a few pixels' width of
    // ground.
    void ClickGround(const VertexBase& target)
    {
        const Pixel click = Project(target);
        ASSERT_GT(click.x, 0);
        ASSERT_LT(click.x, m_width);
        ASSERT_GT(click.y, 0);
        ASSERT_LT(click.y, m_height);
        m_engine->OnMousePos(int(std::lround(click.x)), int(std::lround(click.y)));
        DrawFrame();
        ASSERT_FALSE(Singleton<Hud>::Instance()->IsMouseOver());
        m_engine->OnMouseButton(true, false, false);
        RunFrames(1);
        m_engine->OnMouseButton(false, false, false);
        m_engine->OnMousePos(m_width / 2, m_height / 2);
        ASSERT_TRUE(m_keeper->IsWalking())
            << "clicked " << target.x << ", " << target.z << " at pixel " << click.x << ", " << click.y << " from "
            << m_keeper->GetPosition().x << ", " << m_keeper->GetPosition().z << "; stuck "
            << m_keeper->GetStuckCount() << "; sent to " << m_keeper->GetDestination().x << ", "
            << m_keeper->GetDestination().z;
        EXPECT_NEAR(m_keeper->GetDestination().x, target.x, m_clickTolerance);
        EXPECT_NEAR(m_keeper->GetDestination().z, target.z, m_clickTolerance);
    }

    // Clicks the ground there and lets the keeper walk until he stops,
    // within ten seconds.
    void WalkTo(const VertexBase& target)
    {
        ASSERT_NO_FATAL_FAILURE(ClickGround(target));
        for (int frame = 0; frame < 320 && m_keeper->IsWalking(); ++frame)
            RunFrames(1);
        EXPECT_FALSE(m_keeper->IsWalking());
    }

    PetPlayer* m_keeper = nullptr;
    // How near to the clicked point the keeper's destination lies: a few
    // pixels' width of ground.
    float m_clickTolerance = 0.2f;
};

}
