// The demo scripts of the build's data.glue, played on the keeper in the
// scenery of their rooms: each runs 30 seconds or more, presses only buttons
// the HUD has, and every walk it asks for ends where it was sent, clear of
// the gateways' portals, before the next key frame.
#include "zoo/controls/ControlStyleDemo.h"

#include "foundation/files/File.h"
#include "foundation/files/FileImplGlue.h"
#include "foundation/files/GlueFile.h"
#include "world/levels/Level.h"
#include "world/levels/Room.h"
#include "tests/support/DemoDataSupport.h"
#include "tests/zoo/player/PetPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The room files of demo.tovu2, in room order, from its first worker.
std::vector<std::string> DemoRooms()
{
    std::vector<std::string> rooms;
    File file(true, File::kImplGlue);
    std::string type;
    int count = 0;
    if (!file.OpenRead("demo.tovu2") || !file.GetInteger(count) || !file.GetDataLine(type) || type != "add_room" ||
        !file.GetInteger(count))
        return rooms;
    std::string room;
    for (int i = 0; i < count && i < 16 && file.GetDataLine(room); ++i)
        rooms.push_back(room);
    return rooms;
}

// The test zoo's keeper in a room loaded from the demo data, File reading
// from data.glue meanwhile.
class DemoScriptData : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DemoBuildDir().empty());
        ClearSceneCaches();
        File::SetRoot(DemoBuildDir() + "/", "/");
        ASSERT_TRUE(FileImplGlue::OpenGlueFile("data.glue"));
    }
    void TearDown() override
    {
        ClearSceneCaches();
        // An archive that does not open puts File back on plain files.
        FileImplGlue::OpenGlueFile("no-such-archive.glue");
    }
};

TEST_F(DemoScriptData, EachRoomsScriptWalksTheKeeperForHalfAMinuteAndArrivesEverywhere)
{
    const std::vector<std::string> rooms = DemoRooms();
    ASSERT_EQ(rooms.size(), 4u);
    // The gateways' portals (1.2 across) in the zoo ground and the meadow.
    const float kPortals[2][2] = {{16, 5}, {-16, 5}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(rooms[r]);
        ZooTestWorld world;
        File::SetRoot(DemoBuildDir() + "/", "/");
        SharedPtr<Room> room(new Room(0));
        ASSERT_TRUE(room->Load(rooms[r]));
        world.level->AddRoom(room);
        world.level->SetRoom(0);
        PetPlayer* keeper = world.keeper;
        KeeperWorld::Place(keeper, 0, 2, 0);

        SharedPtr<ControlStyleDemo> style(new ControlStyleDemo);
        style->SetPlayer(keeper);
        bool isLoaded = false;
        const std::string printed = Printed([&] { isLoaded = style->Load(ControlStyleDemo::GetScriptName(r)); });
        ASSERT_TRUE(isLoaded) << printed;
        EXPECT_EQ(printed, "");
        const std::vector<DemoKeyFrame>& keyFrames = style->GetKeyFrames();
        ASSERT_GE(keyFrames.size(), 2u);
        EXPECT_GE(keyFrames.back().time, 30.0f);
        for (const DemoKeyFrame& keyFrame : keyFrames) {
            // The data's HUD bar has four buttons.
            EXPECT_GE(keyFrame.hudButton, -1);
            EXPECT_LT(keyFrame.hudButton, 4);
        }

        // Every frame until the last key frame is taken; at each key frame
        // the keeper stands where the one before sent it.
        const int frames = static_cast<int>(std::ceil(keyFrames.back().time * 32)) + 1;
        float nearestPortal = 1000;
        for (int frame = 0; frame < frames && style->GetNextKeyFrame() < static_cast<int>(keyFrames.size());
             ++frame) {
            world.Step(KeeperWorld::kFrame, {});
            const int before = style->GetNextKeyFrame();
            if (before > 0 && before < static_cast<int>(keyFrames.size()) &&
                style->GetElapsedTime() + KeeperWorld::kFrame >= keyFrames[before].time) {
                SCOPED_TRACE(before);
                const VertexBase& sent = keyFrames[before - 1].position;
                const VertexBase at = keeper->GetPosition();
                EXPECT_FALSE(keeper->IsWalking());
                EXPECT_LT(std::hypot(at.x - sent.x, at.z - sent.z), 0.5f);
            }
            style->Update();
            keeper->RefreshHeights();
            keeper->Update();
            const VertexBase at = keeper->GetPosition();
            for (const auto& portal : kPortals)
                nearestPortal = std::min(nearestPortal, std::hypot(at.x - portal[0], at.z - portal[1]));
        }
        EXPECT_EQ(style->GetNextKeyFrame(), static_cast<int>(keyFrames.size()));
        EXPECT_GT(nearestPortal, 3.0f);
        world.Engine()->ClearGameObjects();
        ClearSceneCaches();
    }
}

}
}
