/*
 * Checks how a SortScene takes solids apart into single items, sorts them by distance from the
 * camera and draws the farthest first. AddSolid turns leaves into items, Draw uses the camera of
 * the current engine state, and the order is read back from the leaves' log or from the item list.
 * The fixture and its state share one camera object, and UseCamera has to run before a draw can
 * show anything. Other tests cover the scene made for a room under a computed id and the record of
 * solid names.
 */
#include "world/objects/SortScene.h"

#include "engine/core/EngineState.h"
#include "engine/core/GameConfig.h"
#include "engine/core/SingleEngine.h"
#include "world/levels/Level.h"
#include "scene/attributes/AttribDecorator.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/solids/SolidComposite.h"
#include "scene/textures/SingleTextureServer.h"
#include "tests/support/LevelTestFiles.h"
#include "tests/support/RecordingState.h"
#include "tests/support/SceneTestFiles.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/TestVisibleObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// A state whose camera stands where the test puts it.
class CameraState : public EngineState {
public:
    explicit CameraState(SharedPtr<TestVisibleObject> camera) : m_camera(camera) {}
    SharedPtr<GameObject> GetCamera() override { return m_camera; }
    // Empty, so that the state adds no calls to the log the tests read.
    void Draw() override {}

private:
    SharedPtr<TestVisibleObject> m_camera;
};

class SortSceneTest : public testing::Test {
protected:
    SortSceneTest() : m_camera(new TestVisibleObject)
    {
        SetGameConfigDefaults();
        // The state is registered here but not entered; until UseCamera changes to it, the scene
        // finds no camera to draw with.
        m_engine->RegisterEngineState("camera", new CameraState(m_camera));
    }

    void UseCamera(float x, float y, float z)
    {
        m_camera->PlaceAt(x, y, z);
        m_engine->ChangeState("camera", 1);
    }
    // A composite with one logging leaf for each name, placed at (x, y, z).
    struct Place {
        const char* name;
        float x, y, z;
    };
    // The composite keeps the default placement, so the coordinates given for the leaves are also
    // their places in the scene.
    SharedPtr<SolidComposite> Composite(const std::vector<Place>& places)
    {
        SharedPtr<SolidComposite> composite(new SolidComposite);
        for (const Place& p : places) {
            SharedPtr<SolidComponent> leaf(new ProbeNode(&Log(), p.name));
            leaf->GetOrientation().SetVertex(VertexBase(p.x, p.y, p.z));
            composite->AddComponent(leaf);
        }
        return composite;
    }
    std::vector<std::string>& Log() { return m_engine.GlCalls(); }
    // The log without the leaves' own renderer calls and the placements.
    std::vector<std::string> DrawLog() const
    {
        std::vector<std::string> kept;
        for (const std::string& call : m_engine.GlCalls()) {
            // Searching backwards from position 0 can match at the start of the call and nowhere
            // else, so the rfind tests look for a prefix.
            if (call.find(":Draw") != std::string::npos || call.rfind("SetColour", 0) == 0 ||
                call.rfind("PushAttrib", 0) == 0 || call.rfind("PopAttrib", 0) == 0 ||
                call.rfind("Enable", 0) == 0 || call.rfind("SetDepthMask", 0) == 0)
                kept.push_back(call);
        }
        return kept;
    }
    // The leaf names in the order the draw reached them.
    std::vector<std::string> DrawOrder() const
    {
        std::vector<std::string> names;
        for (const std::string& call : m_engine.GlCalls()) {
            const size_t mark = call.find(":Draw");
            if (mark != std::string::npos)
                names.push_back(call.substr(0, mark));
        }
        return names;
    }

    // Mutable because DrawLog and DrawOrder are const and still call GlCalls on it.
    mutable FreshEngine m_engine;
    SharedPtr<TestVisibleObject> m_camera;
};

TEST_F(SortSceneTest, ItemsDrawFarToNearAndFadeWithinTheMinimumGroundDistance)
{
    UseCamera(0, 5, 0);
    SortScene scene;
    // Squared ground distances from the camera: near 100, far 400, above 0
    // (right under the camera), mid 200, farthest 900; y plays no part.
    scene.AddSolid(Composite({{"near", 0, 0, 10}, {"far", 20, 7, 0}, {"above", 0, -3, 0},
                              {"mid", 10, 0, 10}, {"farthest", 0, 0, -30}}));
    Log().clear();
    scene.Draw();
    // The alpha grows with the squared ground distance: 0 gives 0, 100 gives 0.333333 and 200
    // gives 0.666667, which fits a division by 300, capped at 1 for 400 and 900. Full white is set
    // again after each item, so its fade does not reach the next one. Depth writing is off for the
    // whole pass and comes back on before the attributes are popped.
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{
                             "PushAttrib(4)", "Enable(4)", "SetDepthMask(0)",
                             "SetColour(1,1,1,1)", "farthest:Draw", "SetColour(1,1,1,1)",
                             "SetColour(1,1,1,1)", "far:Draw", "SetColour(1,1,1,1)",
                             "SetColour(1,1,1,0.666667)", "mid:Draw", "SetColour(1,1,1,1)",
                             "SetColour(1,1,1,0.333333)", "near:Draw", "SetColour(1,1,1,1)",
                             "SetColour(1,1,1,0)", "above:Draw", "SetColour(1,1,1,1)",
                             "SetDepthMask(1)", "PopAttrib()"}));
}

// UseCamera is not called here, so Draw and a CullAndDraw given null must both return without a
// single renderer call.
TEST_F(SortSceneTest, WithoutACameraNothingIsDrawn)
{
    SortScene scene;
    scene.AddSolid(Composite({{"a", 1, 0, 0}}));
    Log().clear();
    scene.Draw();
    scene.CullAndDraw(nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SortSceneTest, TheItemsAreSortedAgainOnlyWhenTheCameraMoved)
{
    // After the first sort the test swaps the items' distances; the order
    // shows whether the next draw sorted again.
    const struct {
        // How far the camera moves along x between the two draws. A move of 4e-5 still counts as
        // standing still and 1e-4 does not, so the limit lies between them.
        float dx;
        const char* first;
    } kCases[] = {{0, "a"}, {4e-5f, "a"}, {1e-4f, "b"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dx);
        UseCamera(0, 0, 0);
        SortScene scene;
        scene.AddSolid(Composite({{"b", 10, 0, 0}, {"a", 20, 0, 0}}));
        Log().clear();
        scene.Draw();
        ASSERT_EQ(DrawOrder(), (std::vector<std::string>{"a", "b"}));
        for (const SharedPtr<SolidComponent>& item : scene.GetItems()) {
            BoundingSphere sphere = item->GetBoundingSphere();
            // Taking x from 30 swaps the two centres: b goes from 10 to 20 and a from 20 to 10. If
            // the scene sorts again, b is now the farther one and comes first; if it keeps its
            // order, a stays first.
            sphere.SetCentre(VertexBase(30 - sphere.GetCentre().x, 0, 0));
            item->SetBoundingSphere(sphere);
        }
        m_camera->PlaceAt(c.dx, 0, 0);
        Log().clear();
        scene.Draw();
        EXPECT_EQ(DrawOrder().front(), c.first);
    }
}

TEST_F(SortSceneTest, ItemsAddedWhileTheCameraStandsStillAreSortedIn)
{
    // The camera stands at the origin, where the last sort position starts.
    UseCamera(0, 0, 0);
    SortScene scene;
    scene.AddSolid(Composite({{"near", 5, 0, 0}, {"far", 20, 0, 0}}));
    scene.Draw();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"far", "near"}));
    // The camera has not moved since the last draw, so its position gives no reason to sort. The
    // addition itself has to cause a new sort, or the farthest leaf would not be drawn first.
    scene.AddSolid(Composite({{"farthest", 0, 0, 40}}));
    Log().clear();
    scene.Draw();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"farthest", "far", "near"}));
}

TEST_F(SortSceneTest, EachLeafBecomesAChainUnderCopiesOfItsAncestors)
{
    // top (at x 1) holds leaf a (at z 2) and the decorator (at y 3), which
    // holds the nested composite (at z 4), which holds leaf b.
    SharedPtr<SolidComposite> top(new SolidComposite);
    top->GetOrientation().SetVertex(VertexBase(1, 0, 0));
    SharedPtr<SolidComponent> a(new ProbeNode(&Log(), "a"));
    a->GetOrientation().SetVertex(VertexBase(0, 0, 2));
    top->AddComponent(a);
    SharedPtr<AttribDecorator> decorator(new AttribDecorator);
    decorator->GetOrientation().SetVertex(VertexBase(0, 3, 0));
    SharedPtr<ColourAttrib> colour(new ColourAttrib);
    colour->SetColour(1, 0, 0, 0.5f);
    decorator->SetAttrib(colour);
    top->AddComponent(decorator);
    SharedPtr<SolidComposite> nested(new SolidComposite);
    nested->GetOrientation().SetVertex(VertexBase(0, 0, 4));
    decorator->AddComponent(nested);
    SharedPtr<SolidComponent> b(new ProbeNode(&Log(), "b"));
    nested->AddComponent(b);

    SortScene scene;
    // The tree is taken apart into one chain for each leaf, so that a leaf can be sorted by itself
    // while its ancestors' placements and attributes still apply to it.
    scene.AddSolid(top);
    const std::vector<SharedPtr<SolidComponent>>& items = scene.GetItems();
    ASSERT_EQ(items.size(), 2u);

    // The chain's nodes below the root, top down, ending at the leaf.
    auto chain = [](const SharedPtr<SolidComponent>& root) {
        std::vector<SolidComponent*> nodes;
        // A decorator also casts to SolidComposite, so the walk goes on through it and ends when
        // the cast of a leaf gives null.
        SolidComposite* node = dynamic_cast<SolidComposite*>(root.GetPtr());
        EXPECT_NE(node, nullptr);
        EXPECT_EQ(dynamic_cast<AttribDecorator*>(node), nullptr);
        // The root adds no placement of its own; the copy of the solid's top node hangs below it.
        EXPECT_EQ(root->GetOrientation(), Orientation());
        while (node) {
            EXPECT_EQ(node->GetNumComponents(), 1);
            // EXPECT records a failure and goes on, and ASSERT cannot be used in a lambda that
            // returns a value. Breaking off here keeps GetComponent(0) from being called on a node
            // without children.
            if (node->GetNumComponents() != 1)
                break;
            SolidComponent* child = node->GetComponent(0).GetPtr();
            nodes.push_back(child);
            node = dynamic_cast<SolidComposite*>(child);
        }
        return nodes;
    };

    const std::vector<SolidComponent*> first = chain(items[0]);
    // A copy of top, then a. The leaf is the same object that was added, so leaves are shared
    // while the composites above them are copied.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], top.GetPtr());
    EXPECT_EQ(first[0]->GetOrientation().GetVertex(), VertexBase(1, 0, 0));
    EXPECT_EQ(first[1], a.GetPtr());
    EXPECT_EQ(items[0]->GetBoundingSphere().GetCentre(), VertexBase(1, 0, 2));

    const std::vector<SolidComponent*> second = chain(items[1]);
    // Copies of top, the decorator and the nested composite, then b itself.
    ASSERT_EQ(second.size(), 4u);
    EXPECT_NE(second[0], top.GetPtr());
    EXPECT_EQ(dynamic_cast<AttribDecorator*>(second[0]), nullptr);
    AttribDecorator* copiedDecorator = dynamic_cast<AttribDecorator*>(second[1]);
    ASSERT_NE(copiedDecorator, nullptr);
    EXPECT_NE(copiedDecorator, decorator.GetPtr());
    EXPECT_EQ(copiedDecorator->GetOrientation().GetVertex(), VertexBase(0, 3, 0));
    ColourAttrib* copiedColour = dynamic_cast<ColourAttrib*>(copiedDecorator->GetAttrib().GetPtr());
    ASSERT_NE(copiedColour, nullptr);
    // The attribute is copied along with its decorator: another object holding an equal colour.
    EXPECT_NE(copiedColour, colour.GetPtr());
    EXPECT_EQ(copiedColour->GetColour(), colour->GetColour());
    EXPECT_NE(second[2], nested.GetPtr());
    EXPECT_EQ(dynamic_cast<AttribDecorator*>(second[2]), nullptr);
    EXPECT_EQ(second[2]->GetOrientation().GetVertex(), VertexBase(0, 0, 4));
    EXPECT_EQ(second[3], b.GetPtr());
    // The placements along the chain add up: (1, 0, 0) + (0, 3, 0) + (0, 0, 4), with b at its own
    // origin.
    EXPECT_EQ(items[1]->GetBoundingSphere().GetCentre(), VertexBase(1, 3, 4));

    // The scene's sphere encloses both leaves' unit spheres and nothing of
    // the origin's empty sphere. Like any parent, the scene does not apply
    // the added solid's own placement to its sphere: the leaves count at
    // (0, 0, 2) and (0, 3, 4).
    const BoundingSphere* sphere = scene.GetBoundingSphere();
    EXPECT_EQ(sphere->GetCentre(), VertexBase(0, 1.5f, 3));
    // Halfway between (0, 0, 2) and (0, 3, 4) is (0, 1.5, 3). Both leaves are sqrt(1.5 * 1.5 + 1 *
    // 1) = 1.803 away from it, and their own radius of 1 brings the scene's to 2.803.
    EXPECT_NEAR(sphere->GetRadius(), 1 + std::sqrt(1.5f * 1.5f + 1.0f), 1e-4f);
}

TEST_F(SortSceneTest, ALeafAddedAloneIsOneItemAsItIs)
{
    SortScene scene;
    SharedPtr<SolidComponent> leaf(new ProbeNode(&Log(), "leaf"));
    scene.AddSolid(leaf);
    ASSERT_EQ(scene.GetItems().size(), 1u);
    EXPECT_EQ(scene.GetItems()[0].GetPtr(), leaf.GetPtr());
}

TEST_F(SortSceneTest, TheRoomsSceneIsMadeOnceUnderTheRoomIdPlusTheConfiguredId)
{
    Level level;
    // The configured 29900 plus room 3 gives the id 29903. A second call for the room returns the
    // same object and the level gains nothing, while room 4 gets a scene of its own.
    SortScene* made = SortScene::GetOrCreate(&level, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), 29903);
    EXPECT_EQ(made->GetRoomId(), 3);
    EXPECT_EQ(made->GetLevel(), &level);
    EXPECT_TRUE(made->IsDrawLast());
    EXPECT_EQ(m_engine->GetGameObject(29903).GetPtr(), made);
    EXPECT_EQ(SortScene::GetOrCreate(&level, 3), made);
    EXPECT_EQ(level.GetGameObjects().size(), 1u);
    EXPECT_NE(SortScene::GetOrCreate(&level, 4), made);
    EXPECT_EQ(level.GetGameObjects().size(), 2u);
}

TEST_F(SortSceneTest, AnotherKindOfObjectUnderTheIdGetsASceneMadeInItsPlace)
{
    Level level;
    SharedPtr<TestVisibleObject> other(new TestVisibleObject(29905));
    // The object takes id 29900 + 5 before the scene is asked for. GetOrCreate must not hand it
    // back as a SortScene; afterwards the id leads to the new scene.
    m_engine->AddGameObject(0, 5, other);
    testing::internal::CaptureStdout();
    SortScene* made = SortScene::GetOrCreate(&level, 5);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_engine->GetGameObject(29905).GetPtr(), made);
}

// The sum has to fit an int. 2147453747 + 29900 is 2147483647, the largest int, and is accepted; a
// room one higher is refused. At the other end -2147483648 - 1 is refused, while -2147483648 +
// 29900 gives -2147453748, which fits, so a negative id is valid.
TEST_F(SortSceneTest, ARoomWhoseSceneIdIsBeyondTheIntRangeGetsNoScene)
{
    const struct {
        int roomId;
        const char* offset;
        int id;  // 0: refused
    } kCases[] = {
        {2147453747, "29900", 2147483647}, {2147453748, "29900", 0},
        {-2147483647 - 1, "-1", 0},        {-2147483647 - 1, "29900", -2147453748},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.roomId << " + " << c.offset);
        m_engine->SetConfigValue("sortscene-id", c.offset);
        Level level;
        testing::internal::CaptureStdout();
        SortScene* made = SortScene::GetOrCreate(&level, c.roomId);
        const std::string output = testing::internal::GetCapturedStdout();
        if (c.id == 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_TRUE(level.GetGameObjects().empty());
            EXPECT_NE(output.find("No sort scene for room " + std::to_string(c.roomId)), std::string::npos) << output;
        } else {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetId(), c.id);
            EXPECT_EQ(made->GetRoomId(), c.roomId);
        }
    }
}

TEST_F(SortSceneTest, RecordListsTheSolidNamesAndIsWrittenBackTheSame)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    // A composite with one child: the child's file name and then six numbers for its placement.
    // Neither file leads to a leaf, which is why loading them gives names and no items.
    dir.Write("outer.comp", "// File version\n11\n\n1\nempty.comp\n0\n0\n0\n0\n0\n0\n");
    SharedPtr<File> in = MemoryFile(FactoryText("// Sort Scene: number of solids\n2\nouter.comp\nempty.comp\n"));
    SortScene scene;
    ASSERT_TRUE(scene.Load(in.GetPtr()));
    EXPECT_EQ(scene.GetNames(), (std::vector<std::string>{"outer.comp", "empty.comp"}));
    EXPECT_TRUE(scene.GetItems().empty());
    SharedPtr<File> out = MemoryOutput();
    EXPECT_TRUE(scene.Save(out.GetPtr()));
    EXPECT_EQ(MemoryText(out), FactoryText("// Sort Scene: number of solids\n2\nouter.comp\nempty.comp\n"));

    scene.Clear();
    EXPECT_TRUE(scene.GetNames().empty());
    EXPECT_TRUE(scene.GetItems().empty());
}

TEST_F(SortSceneTest, ASolidPlacedAtNoNumberIsRefusedBeforeAnySortSeesIt)
{
    // Five billboards 40, 30, 20, 10 and 5 along x from the camera, and one
    // more between them whose placement is not a number. A billboard's
    // sphere sits at its placement, so such a one would give the sort a
    // distance that is no number, and std::sort a comparison that orders
    // nothing: the others came out 40, 30, 10, -, 20, 5.
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("sun.bmp", SolidBmp(4, 4, {40, 200, 250}));
    dir.Write("sun_a.bmp", SolidBmp(4, 4, {128, 128, 128}));
    dir.Write("post.bill", DataFile("sun.bmp\n1\nsun_a.bmp\n1.5\n1\n", 3));
    const struct {
        const char* placement;  // x, y, z, x, y and z rotation
        bool loads;
    } kCases[] = {
        {"15\n0\n0\n0\n0\n0\n", true},
        {"nan\n0\n0\n0\n0\n0\n", false},
        // Infinity turns the matrix into NaNs.
        {"0\n0\n0\n0\ninf\n0\n", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.placement);
        std::string posts = "6\n";
        for (const char* x : {"10", "", "30", "20", "40", "5"}) {
            // The entry without text takes the placement of the case; the others stand at their x
            // with five zeros after it.
            const std::string placement = *x ? x + std::string("\n0\n0\n0\n0\n0\n") : c.placement;
            posts += "post.bill\n" + placement;
        }
        dir.Write("posts.comp", DataFile(posts));
        SharedPtr<File> in = MemoryFile(FactoryText("1\nposts.comp\n"));
        SortScene scene;
        testing::internal::CaptureStdout();
        EXPECT_EQ(scene.Load(in.GetPtr()), c.loads);
        const std::string output = testing::internal::GetCapturedStdout();
        if (!c.loads) {
            EXPECT_NE(output.find("Bad solid name in sortscene list."), std::string::npos) << output;
            continue;
        }
        UseCamera(0, 0, 0);
        scene.Draw();
        std::vector<float> order;
        // Draw sorts the scene's own list, so after it GetItems gives the items in drawing order.
        // The good sixth post at 15 falls between 20 and 10.
        for (const SharedPtr<SolidComponent>& item : scene.GetItems())
            order.push_back(item->GetBoundingSphere().GetCentre().x);
        EXPECT_EQ(order, (std::vector<float>{40, 30, 20, 15, 10, 5}));
    }
    // The billboards' texture goes while the test's renderer is there.
    SingleTextureServer::ReleaseTextures();
}

TEST_F(SortSceneTest, RecordErrorsStopTheLoad)
{
    TestTempDir dir;
    ScopedFileRoot root(dir.Path());
    dir.Write("empty.comp", "// File version\n11\n\n0\n");
    // A count of 0 or below loads without a name to read. A count larger than the list runs out of
    // text, and a name that cannot be loaded stops the load even when a good one stands before or
    // after it.
    const struct {
        const char* body;
        bool loads;
        const char* message;
    } kCases[] = {
        {"0\n", true, ""},
        {"-2\n", true, ""},
        {"", false, "Expected number of solids."},
        {"2\nempty.comp\n", false, "Expected solid name."},
        {"2\nmissing.comp\nempty.comp\n", false, "Bad solid name in sortscene list."},
        // Names from a downloaded zoo may not lead out of the data folder,
        // even to a file that is there.
        {"2\nempty.comp\nsub/empty.comp\n", false, "Bad file name, folders are not allowed: sub/empty.comp"},
        {"1\nsub\\empty.comp\n", false, "Bad file name, folders are not allowed: sub\\empty.comp"},
        {"1\n..empty.comp\n", false, "Bad file name, folders are not allowed: ..empty.comp"},
    };
    // These files exist, so the names that match them are refused for how they are written and not
    // because nothing is found.
    dir.Write("sub/empty.comp", "// File version\n11\n\n0\n");
    dir.Write("..empty.comp", "// File version\n11\n\n0\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body);
        SharedPtr<File> in = MemoryFile(FactoryText(c.body));
        SortScene scene;
        testing::internal::CaptureStdout();
        EXPECT_EQ(scene.Load(in.GetPtr()), c.loads);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

}
}
