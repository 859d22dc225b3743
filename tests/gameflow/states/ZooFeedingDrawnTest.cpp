// Feeding, played through the running zoo ("pet-main") on the first level
// as a new player plays it, drawn for real on a hidden window: only clicks
// on what the window shows walk the keeper, and only the action key (the
// space bar) picks up, drops, shakes a tree and turns the tutorial's
// pages. The keeper hatches the level's three herbivore eggs one after the
// other; each new pet asks in its bubble for a fruit (the general tasks in
// turn: the red apple, the second fruit, the orange), the keeper shakes it
// off its tree, carries it back along a different way each time and drops
// it by the pet: a body length and a half ahead of where she faces, a body
// length to her side, and up against her. (A hungry pet turns to face the
// keeper who carries her fruit, so that she sees it land in front of her
// or beside her.) Each time the pet eats within a few seconds and grows;
// the first task's five hearts count into the score the hearts display
// shows one by one, and every task gives its five. The pictures go into
// the build folder as "feeding-N-step.png".
#include "gameflow/states/EsPetMain.h"
#include "gameflow/tasks/PetTaskMaking.h"

#include "engine/core/GameState.h"
#include "engine/core/SingleEngine.h"
#include "foundation/core/Random.h"
#include "foundation/math/BoundingSphere.h"
#include "foundation/math/Orientation.h"
#include "scene/shadows/BasicShadow.h"
#include "world/cameras/Camera.h"
#include "zoo/camera/PetCamera.h"
#include "zoo/food/PetFood.h"
#include "zoo/hud/Hud.h"
#include "zoo/hud/Tutorial.h"
#include "zoo/lookup/ZooLookup.h"
#include "zoo/pets/Pet.h"
#include "zoo/player/PetPlayer.h"
#include "zoo/progress/PetPlayerInfo.h"
#include "tests/gameflow/states/ZooCameraProjection.h"
#include "tests/gameflow/states/ZooKeeperDrawnTest.h"
#include "tests/support/DrawnDemoTest.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tovu {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr double kFrameSeconds = 1.0 / 32;
constexpr int kFramesPerSecond = 32;
// Clear of the window's edges and of the hearts display in its top right
// corner.
constexpr float kMargin = 24;

float GroundDistance(const VertexBase& a, const VertexBase& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Where the fruit lay by the pet when it was dropped: the angle from the
// pet's facing (0 ahead, 180 behind) and the gap in body lengths.
struct Drop {
    std::string where;
    float angle = 0;
    float bodyLengths = 0;
};

class ZooFeedingDrawn : public ZooKeeperDrawnTest {
protected:
    ZooFeedingDrawn() : ZooKeeperDrawnTest(kWidth, kHeight, kFrameSeconds) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BeginDemo());
        PetCamera::ResetSharedSettings();
        // Whatever ran before in this program, the first pet sets the
        // first general task, as in a program just started.
        ResetGeneralPetTaskTurn();
        // The program seeds its random numbers from the clock when it
        // starts; the pets' wandering is the same in every run here.
        std::srand(2026);
        MtSeed(2026);
        // The game's gravity, as the program's loading sets it.
        UseConfigGravity();
        ASSERT_NO_FATAL_FAILURE(OpenDemoData());
        ASSERT_TRUE(LoadDataFonts());
        ASSERT_TRUE(BasicShadow::Init());
        ASSERT_NO_FATAL_FAILURE(StartPetMain());
        m_isFrameOutputHidden = true;
        ASSERT_NO_FATAL_FAILURE(FindKeeper());
        m_engine->SetTime(0.0);
        m_engine->OnMousePos(kWidth / 2, kHeight / 2);
        // The keeper falls from his start place onto the ground.
        RunFrames(kFramesPerSecond);
        ASSERT_TRUE(RunFramesUntil(10 * kFramesPerSecond, [&] { return !m_keeper->IsFalling(); }));
        m_info = dynamic_cast<PetPlayerInfo*>(m_engine->GetGameState()->GetPlayer(0));
        ASSERT_NE(m_info, nullptr);
    }
    void TearDown() override
    {
        EndPetMain();
        ResetGeneralPetTaskTurn();
    }

    // Frames until the condition holds, at most the count; whether it held.
    // The heart score shown is noted after each frame.
    bool RunFramesUntil(int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i) {
            RunFrames(1);
            NoteHearts();
        }
        return condition();
    }

    void NoteHearts()
    {
        if (m_info && (m_heartsSeen.empty() || m_heartsSeen.back() != m_info->GetHearts()))
            m_heartsSeen.push_back(m_info->GetHearts());
    }

    void Picture(const std::string& step)
    {
        DrawFrame("feeding-" + std::to_string(++m_pictures) + "-" + step + ".png");
    }

    // Whether the point lies ahead of the camera, where the window can show
    // it.
    static bool IsAheadOfCamera(const VertexBase& point)
    {
        Camera* camera = GetPlayerCamera(0);
        if (!camera || !camera->GetOrientation())
            return false;
        const VertexBase eye = camera->GetOrientation()->GetVertex();
        return DotProduct(point - eye, camera->GetLookAt() - eye) > 0.5f;
    }

    // A click where the window shows the point, as ClickGround makes it;
    // false, without a click, when the point shows off the window (or near
    // its edges), and false when the press walked nobody (over the HUD or
    // the escape button).
    bool TryClick(const VertexBase& point)
    {
        if (!IsAheadOfCamera(point))
            return false;
        const Pixel click = Project(point);
        if (click.x < kMargin || click.x > m_width - kMargin || click.y < 2 * kMargin ||
            click.y > m_height - kMargin)
            return false;
        m_engine->OnMousePos(int(std::lround(click.x)), int(std::lround(click.y)));
        DrawFrame();
        if (Singleton<Hud>::Instance()->IsMouseOver())
            return false;
        m_engine->OnMouseButton(true, false, false);
        RunFrames(1);
        m_engine->OnMouseButton(false, false, false);
        m_engine->OnMousePos(m_width / 2, m_height / 2);
        return m_keeper->IsWalking();
    }

    // Clicks the keeper towards the point, leg after leg, as a player does
    // who sees where the keeper must go: the point itself when the window
    // shows it, otherwise a point on the way that it shows, or a step to
    // one side to turn the view; each walk runs until he stops. Whether he
    // ends within the distance of the point (on the ground).
    bool WalkNear(const std::function<VertexBase()>& target, float within, int legs = 12)
    {
        for (int leg = 0; leg < legs; ++leg) {
            // A press while the tutorial box shows turns its page instead.
            CloseNotes();
            const VertexBase goal = target();
            const VertexBase from = m_keeper->GetPosition();
            const float distance = GroundDistance(from, goal);
            if (distance <= within)
                return true;
            const float dx = (goal.x - from.x) / distance;
            const float dz = (goal.z - from.z) / distance;
            std::vector<VertexBase> aims = {goal};
            for (float step : {7.0f, 4.5f, 2.5f}) {
                if (step < distance)
                    aims.push_back(VertexBase(from.x + dx * step, from.y, from.z + dz * step));
            }
            for (float side : {1.0f, -1.0f})
                aims.push_back(VertexBase(from.x - dz * side * 2.5f + dx, from.y, from.z + dx * side * 2.5f + dz));
            bool isWalking = false;
            for (const VertexBase& aim : aims) {
                if ((isWalking = TryClick(aim)))
                    break;
            }
            if (!isWalking) {
                ADD_FAILURE() << "nowhere on the way shows in the window and walks the keeper, from " << from.x << ", " << from.z << " to " << goal.x << ", "
                              << goal.z;
                return false;
            }
            RunFramesUntil(12 * kFramesPerSecond, [&] {
                return !m_keeper->IsWalking() || GroundDistance(m_keeper->GetPosition(), target()) <= within;
            });
        }
        return GroundDistance(m_keeper->GetPosition(), target()) <= within;
    }

    bool WalkNear(const VertexBase& target, float within)
    {
        return WalkNear([target] { return target; }, within);
    }

    // The action key, once the tutorial box is closed: the box takes the
    // key for its pages first.
    void Act()
    {
        CloseNotes();
        PressActionKey();
    }

    Pet* GetPet(int id) const { return dynamic_cast<Pet*>(m_engine->GetGameObject(id).GetPtr()); }

    // The keeper walks to the egg, picks it up and drops it, and it
    // hatches.
    void Hatch(Pet* egg, const std::string& step)
    {
        ASSERT_TRUE(egg->IsEgg());
        ASSERT_TRUE(WalkNear([egg] { return egg->GetPosition(); }, 1.2f));
        ASSERT_TRUE(RunFramesUntil(kFramesPerSecond, [&] { return m_keeper->GetObjectAtHand() == egg; }));
        Act();
        ASSERT_EQ(m_keeper->GetCarried(), egg);
        Picture(step + "-carrying-the-egg");
        Act();
        EXPECT_EQ(m_keeper->GetCarried(), nullptr);
        ASSERT_TRUE(RunFramesUntil(10 * kFramesPerSecond, [&] { return !egg->IsEgg(); }))
            << "egg at " << egg->GetPosition().x << ", " << egg->GetPosition().y << ", " << egg->GetPosition().z
            << " state " << egg->GetState() << (egg->IsFalling() ? " falling" : " at rest") << "; keeper at "
            << m_keeper->GetPosition().x << ", " << m_keeper->GetPosition().y << ", " << m_keeper->GetPosition().z;
        Picture(step + "-hatched");
    }

    // The keeper stays by the pet until its bubble asks for a fruit: a new
    // pet sets its task ten seconds after hatching while the keeper is
    // within three units. The kind of fruit asked for.
    std::string WaitForTheAsk(Pet* pet, const std::string& step)
    {
        for (int second = 0; second < 30 && pet->GetWanted().empty(); ++second) {
            CloseNotes();
            if (GroundDistance(m_keeper->GetPosition(), pet->GetPosition()) > 2.0f)
                WalkNear([pet] { return pet->GetPosition(); }, 1.8f, 3);
            RunFramesUntil(kFramesPerSecond, [&] { return !pet->GetWanted().empty(); });
        }
        EXPECT_FALSE(pet->GetWanted().empty());
        Picture(step + "-asks");
        return pet->GetWanted();
    }

    // The keeper walks under a fruit of the kind on its tree, shakes it
    // down, walks to where it fell and picks it up; the fruit.
    PetFood* FetchFruit(const std::string& kind, const std::vector<VertexBase>& via, const std::string& step)
    {
        for (const VertexBase& point : via)
            EXPECT_TRUE(WalkNear(point, 1.5f));
        PetFood* fruit = nullptr;
        float nearest = 1e9f;
        for (const auto& entry : m_engine->GetGameObjects()) {
            PetFood* candidate = dynamic_cast<PetFood*>(entry.second.GetPtr());
            if (!candidate || candidate->GetRoomId() != 0 || candidate->GetState() != PetFood::kStateOnTree ||
                candidate->GetFoodType() != kind)
                continue;
            const float distance = GroundDistance(candidate->GetPosition(), m_keeper->GetPosition());
            if (distance < nearest) {
                nearest = distance;
                fruit = candidate;
            }
        }
        EXPECT_NE(fruit, nullptr) << kind;
        if (!fruit)
            return nullptr;
        const float ground = m_keeper->GetPosition().y;
        auto under = [fruit, ground] {
            const VertexBase at = fruit->GetPosition();
            return VertexBase(at.x, ground, at.z);
        };
        EXPECT_TRUE(WalkNear(under, 0.6f));
        EXPECT_TRUE(RunFramesUntil(kFramesPerSecond, [&] { return m_keeper->GetObjectAtHand() == fruit; }));
        Act();
        EXPECT_TRUE(fruit->IsFallPending());
        EXPECT_TRUE(RunFramesUntil(4 * kFramesPerSecond,
                                   [&] { return fruit->GetState() != PetFood::kStateOnTree && !fruit->IsFalling(); }));
        Picture(step + "-shaken-down");
        CloseNotes();
        if (m_keeper->GetObjectAtHand() != fruit)
            EXPECT_TRUE(WalkNear([fruit] { return fruit->GetPosition(); }, 0.8f));
        EXPECT_TRUE(RunFramesUntil(kFramesPerSecond, [&] { return m_keeper->GetObjectAtHand() == fruit; }));
        Act();
        EXPECT_EQ(m_keeper->GetCarried(), fruit);
        return fruit;
    }

    // Where the fruit falls by the pet (straight down from where it was
    // let go): the angle from the pet's facing and the distance between
    // the two on the ground, in body lengths (the pet's sphere across). A
    // fruit let go over the pet's body falls on its back.
    static Drop Measure(Pet* pet, PetFood* fruit)
    {
        const VertexBase from = pet->GetPosition();
        const VertexBase to = fruit->GetPosition();
        const float heading = std::atan2(to.x - from.x, to.z - from.z) * 180.0f / 3.14159265f;
        const float length = 2 * pet->GetBoundingSphere()->GetRadius();
        Drop drop;
        drop.angle = std::fabs(std::remainder(heading - pet->GetOrientation()->GetYRot(), 360.0f));
        drop.bodyLengths = GroundDistance(from, to) / length;
        if (drop.bodyLengths < 0.4f)
            drop.where = "on its back";
        else if (drop.angle < 45)
            drop.where = "in front";
        else if (drop.angle < 135)
            drop.where = "beside";
        else
            drop.where = "behind";
        return drop;
    }

    // The keeper carries the fruit to the place by the pet that the
    // function names (from where the pet stands and faces then) and drops
    // it there; the pet eats it within a few seconds and grows. Where it
    // lay.
    Drop Feed(Pet* pet, PetFood* fruit, const std::vector<VertexBase>& via, const std::function<VertexBase()>& place,
              float within, const std::string& step)
    {
        Drop drop;
        for (auto point = via.rbegin(); point != via.rend(); ++point)
            EXPECT_TRUE(WalkNear(*point, 1.5f));
        EXPECT_TRUE(WalkNear([pet] { return pet->GetPosition(); }, 4.0f));
        EXPECT_TRUE(WalkNear(place, within, 4));
        const float size = pet->GetSize();
        Picture(step + "-carried-to-the-pet");
        Act();
        EXPECT_EQ(m_keeper->GetCarried(), nullptr);
        drop = Measure(pet, fruit);
        Picture(step + "-dropped");
        const double dropped = m_engine->GetElapsedTime();
        EXPECT_TRUE(RunFramesUntil(5 * kFramesPerSecond, [&] { return pet->IsEating(); }))
            << "dropped " << drop.where << " (" << drop.angle << " degrees), "
                                     << drop.bodyLengths << " body lengths away";
        std::printf("[ feeding  ] %s: dropped %s (%.0f degrees), %.2f body lengths away, eaten after %.2f s\n",
                    step.c_str(), drop.where.c_str(), drop.angle, drop.bodyLengths, m_engine->GetElapsedTime() - dropped);
        EXPECT_TRUE(RunFramesUntil(3 * kFramesPerSecond, [&] { return pet->GetSize() > size; }));
        Picture(step + "-eaten");
        return drop;
    }

    PetPlayerInfo* m_info = nullptr;
    std::vector<int> m_heartsSeen;
    int m_pictures = 0;
};

TEST_F(ZooFeedingDrawn, EachNewPetEatsTheFruitItAsksForWhereverTheKeeperDropsItByThePet)
{
    // The welcome's pages and the building note, closed with the action
    // key.
    RunFrames(2);
    ASSERT_TRUE(Singleton<Tutorial>::Instance()->IsVisible());
    CloseNotes();
    Picture("new-zoo");
    EXPECT_EQ(m_info->GetHearts(), 0);

    struct Feeding {
        int eggId;
        const char* kind;
        // The way to the tree, round what stands between, and back.
        std::vector<VertexBase> via;
        // Where the keeper takes the fruit, from where the pet stands and
        // faces, and how near he must come.
        std::function<VertexBase(Pet*)> place;
        float within;
    };
    auto ahead = [](float lengths) {
        return [lengths](Pet* pet) {
            const float length = 2 * pet->GetBoundingSphere()->GetRadius();
            const float angle = pet->GetOrientation()->GetYRot() * 3.14159265f / 180.0f;
            const VertexBase at = pet->GetPosition();
            return VertexBase(at.x + std::sin(angle) * lengths * length, at.y,
                              at.z + std::cos(angle) * lengths * length);
        };
    };
    auto aside = [](float lengths) {
        return [lengths](Pet* pet) {
            const float length = 2 * pet->GetBoundingSphere()->GetRadius();
            const float angle = (pet->GetOrientation()->GetYRot() + 90) * 3.14159265f / 180.0f;
            const VertexBase at = pet->GetPosition();
            return VertexBase(at.x + std::sin(angle) * lengths * length, at.y,
                              at.z + std::cos(angle) * lengths * length);
        };
    };
    const Feeding feedings[] = {
        // The apple tree stands at (-6, -9), west of the crates; the
        // second fruit's at (4, -10), behind the fence along z -6 from x 3
        // to 10, round its west end; the orange tree at (-14, 0).
        {5000, "fruit1.comp", {VertexBase(0, 0, -3)}, ahead(1.5f), 0.4f},
        {5001, "fruit2.comp", {VertexBase(0.5f, 0, -3), VertexBase(0.5f, 0, -7.5f)}, aside(1.0f), 0.4f},
        // Up against the pet itself.
        {5002, "fruit3.comp", {}, [](Pet* pet) { return pet->GetPosition(); }, 0.9f},
    };
    std::set<std::string> places;
    int fed = 0;
    for (const Feeding& feeding : feedings) {
        const std::string step = "pet" + std::to_string(++fed);
        SCOPED_TRACE(step);
        Pet* pet = GetPet(feeding.eggId);
        ASSERT_NE(pet, nullptr);
        ASSERT_NO_FATAL_FAILURE(Hatch(pet, step));
        const std::string kind = WaitForTheAsk(pet, step);
        ASSERT_EQ(kind, feeding.kind);
        PetFood* fruit = FetchFruit(kind, feeding.via, step);
        ASSERT_NE(fruit, nullptr);
        ASSERT_EQ(m_keeper->GetCarried(), fruit);
        const auto place = feeding.place;
        const Drop drop = Feed(pet, fruit, feeding.via, [pet, place] { return place(pet); }, feeding.within, step);
        places.insert(drop.where);
        EXPECT_LE(drop.bodyLengths, 2.2f);
        // The first task's hearts count into the score one at a time.
        if (fed == 1) {
            EXPECT_TRUE(RunFramesUntil(3 * kFramesPerSecond, [&] { return m_info->GetHearts() >= 5; }));
            Picture(step + "-hearts");
            EXPECT_EQ(m_heartsSeen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        }
    }
    EXPECT_TRUE(RunFramesUntil(3 * kFramesPerSecond, [&] { return m_info->GetHearts() >= 15; }));
    EXPECT_EQ(m_info->GetHearts(), 15);
    EXPECT_GE(places.size(), 2u);
}

}
}
