/*
 * Tests composites, the nodes of the solid tree that hold other solids with a placement each. Part
 * of the tests load small files written on the spot and compare the printed reports word for word,
 * including the limits on nesting and on the number of nodes. The others build trees from probe
 * nodes, which log the calls that reach them, so a test can tell which children were visited, in
 * what order and with which matrix. A composite's own sphere decides whether its children are
 * asked at all, so tests either create it from the children or set it by hand before a query.
 */
#include "scene/solids/SolidComposite.h"

#include "foundation/math/BoundingBox.h"
#include "foundation/math/Geometry.h"
#include "foundation/math/HeightWallSet.h"
#include "scene/solids/SingleCompositeFactory.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The placement lines of a child: x, y, z, then the three rotations.
std::string Placement(float x, float y, float z, float xRot = 0, float yRot = 0, float zRot = 0)
{
    std::string lines;
    for (float value : {x, y, z, xRot, yRot, zRot})
        lines += std::to_string(value) + "\n";
    return lines;
}

class SolidCompositeTest : public testing::Test {
protected:
    // A composite of probes named "a", "b", ...; each probe's sphere about
    // its own origin has the radius given.
    SharedPtr<SolidComposite> Probes(const std::vector<float>& radii)
    {
        // Repeated calls keep adding to m_probes while the names start again at "a", so
        // m_probes[0] is always the first probe of the first call.
        SharedPtr<SolidComposite> composite(new SolidComposite);
        for (size_t i = 0; i < radii.size(); ++i) {
            // The probe is kept here as well as in the composite, so a test can still set its
            // polygon count or answer after it was added.
            m_probes.push_back(SharedPtr<ProbeNode>(new ProbeNode(&m_log, std::string(1, char('a' + i)), radii[i])));
            composite->AddComponent(m_probes.back());
        }
        return composite;
    }
    std::vector<std::string> Calls() const { return m_files.Recorder().Calls(); }

    SolidFiles m_files;
    // Shared by the fixture's probes, which add lines such as "a:Draw" as they are called, so it
    // shows the order across children too.
    std::vector<std::string> m_log;
    std::vector<SharedPtr<ProbeNode>> m_probes;
};

TEST_F(SolidCompositeTest, FactoryMakesNodesByTheTextAfterTheLastDot)
{
    SingleCompositeFactory* factory = Singleton<SingleCompositeFactory>::Instance();
    // Only the text after the last dot counts, so "a.b.comp" is a composite and so is a name with
    // nothing before the dot.
    for (const char* name : {"x.comp", "a.b.comp", ".comp"}) {
        SCOPED_TRACE(name);
        SolidComponent* node = factory->Create(name);
        EXPECT_NE(dynamic_cast<SolidComposite*>(node), nullptr);
        // Create hands back a plain pointer, which the caller has to delete.
        delete node;
    }
    // Kinds are compared exactly, and kinds that are not built are refused.
    for (const char* name : {"x.COMP", "comp", "rock", "rock.", "pencil.MOVE", "sun.BILL", "pet.CHAR"}) {
        // Covers a wrong case, names without a dot, a dot with nothing after it, and kinds that
        // are not known in these spellings. The factory returns null without a node, and the
        // loader turns that into a single printed line.
        SCOPED_TRACE(name);
        EXPECT_EQ(factory->Create(name), nullptr);
        SharedPtr<SolidComponent> node;
        EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid(name); }),
                  std::string("Bad component type: ") + name + "\n");
        EXPECT_FALSE(node);
    }
}

TEST_F(SolidCompositeTest, EmptyCompositeLoadsAndKeepsARadiusZeroSphere)
{
    // A negative count is read as no children rather than as an error.
    for (const char* count : {"0\n", "-3\n"}) {
        SCOPED_TRACE(count);
        m_files.Write("empty.comp", DataFile(count));
        SharedPtr<SolidComponent> node;
        EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("empty.comp"); }), "");
        auto* composite = dynamic_cast<SolidComposite*>(node.GetPtr());
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(composite->GetNumComponents(), 0);
        EXPECT_EQ(composite->GetName(), "empty.comp");
        composite->CreateBoundingSphere(IdentityMatrix());
        EXPECT_EQ(composite->GetBoundingSphere().GetRadius(), 0.0f);
        // A radius-0 sphere passes any frustum and meets no query sphere.
        EXPECT_EQ(composite->DrawVisible(ViewDownMinusZ()), 0);
        // The probe is added after the sphere was made, and the sphere is not made again, so it
        // keeps radius 0. Even a query of radius 1000 about the same centre therefore stops at the
        // composite, and the log stays empty.
        composite->AddComponent(SharedPtr<SolidComponent>(new ProbeNode(&m_log, "a")));
        HeightWallSet set;
        composite->GetCollisionPolys(set, BoundingSphere(0, 0, 0, 1000));
        EXPECT_TRUE(m_log.empty());
    }
}

TEST_F(SolidCompositeTest, LoadReadsChildrenWithTheirPlacements)
{
    m_files.Write("empty.comp", DataFile("0\n"));
    // The lines starting with // are comments in the data format and are skipped, as is shown by
    // the count and the child's name being read correctly after them.
    m_files.Write("two.comp", DataFile("// Number of components\n2\n// A child\nempty.comp\n" +
                                       Placement(1, 2, 3, 10, 20, 30) + "empty.comp\n" + Placement(-4, 0, 0.5f)));
    SharedPtr<SolidComponent> node;
    EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("two.comp"); }), "");
    auto* composite = dynamic_cast<SolidComposite*>(node.GetPtr());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->GetNumComponents(), 2);
    const Orientation& first = composite->GetComponent(0)->GetOrientation();
    EXPECT_EQ(first.GetX(), 1);
    EXPECT_EQ(first.GetY(), 2);
    EXPECT_EQ(first.GetZ(), 3);
    EXPECT_EQ(first.GetXRot(), 10);
    EXPECT_EQ(first.GetYRot(), 20);
    EXPECT_EQ(first.GetZRot(), 30);
    // The second child leaves out its rotations and has different coordinates, so a reader that
    // mixed up the two placements would be noticed.
    EXPECT_EQ(composite->GetComponent(1)->GetOrientation().GetX(), -4);
    EXPECT_EQ(composite->GetComponent(1)->GetOrientation().GetZ(), 0.5f);
    EXPECT_EQ(composite->GetComponent(1)->GetName(), "empty.comp");
}

TEST_F(SolidCompositeTest, BrokenFilesAreReportedWithFileAndLine)
{
    m_files.Write("empty.comp", DataFile("0\n"));
    const struct { const char* lines; const char* printed; } kCases[] = {
        {"",
         "bad.comp, Line 3: \nUnexpected end of file, wanted integer.\n"
         "bad.comp, Line 3: \nExpected number of components.\n"},
        {"1\n", "bad.comp, Line 4: \nExpected component name.\n"},
        {"2\nempty.comp\n0\n0\n0\n0\n0\n0\n", "bad.comp, Line 11: \nExpected component name.\n"},
        {"1\nempty.comp\n1\n2\n3\n4\n5\n",
         "bad.comp, Line 10: \nExpected orientation Z rotation.\n"
         "bad.comp, Line 10: \nFailed to load orientation.\n"},
        {"1\nrock.gif\n0\n0\n0\n0\n0\n0\n",
         "Bad component type: rock.gif\n"
         "bad.comp, Line 5: \nFailed to load composite: rock.gif\n"},
        // A nested failure reports at every level, innermost first.
        {"1\nmissing.comp\n0\n0\n0\n0\n0\n0\n",
         "missing.comp, Line 0: \nCouldn't open file.\n"
         "Failed to load component: missing.comp\n"
         "bad.comp, Line 5: \nFailed to load composite: missing.comp\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        m_files.Write("bad.comp", DataFile(c.lines));
        SharedPtr<SolidComponent> node;
        // The loader adds its own closing line for the solid asked for, after whatever the file's
        // reading reported.
        EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("bad.comp"); }),
                  std::string(c.printed) + "Failed to load component: bad.comp\n");
        EXPECT_FALSE(node);
    }
    SharedPtr<SolidComponent> node;
    EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("none.comp"); }),
              "none.comp, Line 0: \nCouldn't open file.\nFailed to load component: none.comp\n");
    EXPECT_FALSE(node);
}

TEST_F(SolidCompositeTest, FailedLoadKeepsNameAndChildrenReadBeforeTheFailure)
{
    m_files.Write("empty.comp", DataFile("0\n"));
    m_files.Write("bad.comp", DataFile("2\nempty.comp\n" + Placement(0, 0, 0) + "missing.comp\n" + Placement(0, 0, 0)));
    // Load is called on an object the test owns, because the general loader returns null on
    // failure and the partly filled composite could not be looked at.
    SolidComposite composite;
    Printed([&] { EXPECT_FALSE(composite.Load("bad.comp")); });
    // The name is already set when the children are read, and the first child, which loaded well,
    // stays in place.
    EXPECT_EQ(composite.GetName(), "bad.comp");
    EXPECT_EQ(composite.GetNumComponents(), 1);
}

TEST_F(SolidCompositeTest, CompositeThatIncludesItselfIsRefused)
{
    // One file names itself and two name each other. Neither chain has an end, so the load can
    // stop only at the nesting limit.
    m_files.Write("self.comp", DataFile("1\nself.comp\n" + Placement(0, 0, 0)));
    m_files.Write("ping.comp", DataFile("1\npong.comp\n" + Placement(0, 0, 0)));
    m_files.Write("pong.comp", DataFile("1\nping.comp\n" + Placement(0, 0, 0)));
    for (const char* name : {"self.comp", "ping.comp"}) {
        SCOPED_TRACE(name);
        SharedPtr<SolidComponent> node;
        const std::string printed = Printed([&] { node = SolidComponent::LoadSolid(name); });
        EXPECT_FALSE(node);
        EXPECT_NE(printed.find("Components nested too deeply: "), std::string::npos);
        const std::string last = std::string("Failed to load component: ") + name + "\n";
        // Checked first, since the subtraction in the next line would wrap round if the output
        // were shorter than the expected ending.
        ASSERT_GE(printed.size(), last.size());
        EXPECT_EQ(printed.substr(printed.size() - last.size()), last);
    }
    // The limit is lifted again once the load is over.
    m_files.Write("empty.comp", DataFile("0\n"));
    // An ordinary load afterwards shows that the nesting count was brought back to zero by the
    // failed ones.
    SharedPtr<SolidComponent> node;
    EXPECT_EQ(Printed([&] { node = SolidComponent::LoadSolid("empty.comp"); }), "");
    EXPECT_TRUE(node);
}

// The last line of what a load printed.
std::string LastLine(const std::string& printed)
{
    // The search starts at the last character but one, to step over the final line break. For
    // "a\nb\n" it finds the break at index 1 and returns "b\n", with its line break kept. Text of
    // a single line is returned whole.
    const size_t start = printed.rfind('\n', printed.size() >= 2 ? printed.size() - 2 : 0);
    return start == std::string::npos ? printed : printed.substr(start + 1);
}

// The lines of a solid of the kind ("comp", "attr" or "move") whose one
// child is the named solid, at the origin.
std::string Holder(const std::string& kind, const std::string& child)
{
    // The decorator's file has an attribute name, its four numbers and then the child, with no
    // placement.
    if (kind == "attr")
        return DataFile("colour\n1\n0\n0\n1\n" + child + "\n");
    // The moving solid's file has the child and its placement first, then a function whose speeds
    // are all 0.
    if (kind == "move")
        return DataFile(child + "\n" + Placement(0, 0, 0) + "rotate\n0\n0\n0\n");
    return DataFile("1\n" + child + "\n" + Placement(0, 0, 0));
}

TEST_F(SolidCompositeTest, SixteenLevelsOfAnyKindLoadAndSeventeenDoNot)
{
    // A chain of solids in which each holds the next as its only child and
    // the last is an empty composite; the kinds of the others cycle through
    // the pattern. Decorators and moving solids load their child as
    // composites do, so they count the same.
    const std::vector<std::string> kPatterns[] = {{"comp"}, {"attr", "move", "comp"}};
    for (const std::vector<std::string>& kinds : kPatterns) {
        SCOPED_TRACE(kinds.size());
        // 16 is the longest chain accepted and 17 the shortest refused; 40 shows that the refusal
        // comes at the limit and not at the end of the chain.
        for (int length : {16, 17, 40}) {
            SCOPED_TRACE(length);
            // Levels count from 1, and the last is a composite whatever the pattern says. In the
            // three-kind pattern with length 17, level 1 is an "attr", level 2 a "move", level 3 a
            // "comp" and level 4 an "attr" again. The length is part of the name, so chains of
            // different lengths do not share files.
            auto name = [&](int level) {
                const std::string kind = level == length ? "comp" : kinds[size_t(level - 1) % kinds.size()];
                return "n" + std::to_string(level) + "-of-" + std::to_string(length) + "." + kind;
            };
            // Each file names the one after it; the kind used for the contents is worked out as in
            // the name, so the ending and the layout agree.
            for (int level = 1; level < length; ++level)
                m_files.Write(name(level), Holder(kinds[size_t(level - 1) % kinds.size()], name(level + 1)));
            m_files.Write(name(length), DataFile("0\n"));

            SharedPtr<SolidComponent> node;
            const std::string printed = Printed([&] { node = SolidComponent::LoadSolid(name(1)); });
            if (length == 16) {
                EXPECT_EQ(printed, "");
                EXPECT_TRUE(node);
                continue;
            }
            EXPECT_FALSE(node);
            // The seventeenth solid is the one refused.
            EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), "Components nested too deeply: " + name(17) + "\n");
            // Failures are reported from the inside out, so the last line names the solid that was
            // asked for.
            EXPECT_EQ(LastLine(printed), "Failed to load component: " + name(1) + "\n");
        }
    }
}

TEST_F(SolidCompositeTest, OneLoadMakesAtMostTenThousandNodes)
{
    // "rows.comp" holds "row.comp" 99 times, which holds 100 empty
    // composites: 1 + 99 * 101 = 10000 nodes. A decorator or a moving solid
    // over it, or one more child beside the rows, goes over.
    m_files.Write("empty.comp", DataFile("0\n"));
    // One row is itself a node, so with its 100 children it costs 101.
    std::string row = "100\n";
    for (int i = 0; i < 100; ++i)
        row += "empty.comp\n" + Placement(float(i), 0, 0);
    m_files.Write("row.comp", DataFile(row));
    std::string rows = "99\n";
    for (int i = 0; i < 99; ++i)
        rows += "row.comp\n" + Placement(0, 0, float(i));
    m_files.Write("rows.comp", DataFile(rows));
    // The replace changes "rows" itself, turning its count from 99 to 100, so this line has to
    // come after "rows.comp" was written. The added child is node 10001.
    m_files.Write("more.comp", DataFile(rows.replace(0, 2, "100") + "empty.comp\n" + Placement(0, 0, 0)));
    // The decorator takes the first place in the budget, which leaves 9999 for a tree of 10000, so
    // the very last empty composite is the one refused.
    m_files.Write("tint.attr", DataFile("colour\n1\n0\n0\n1\nrows.comp\n"));
    m_files.Write("spin.move", DataFile("rows.comp\n" + Placement(0, 0, 0) + "rotate\n0\n10\n0\n"));
    // "refused" is the solid named in the first message, or null where the load must succeed.
    const struct { const char* name; const char* refused; } kCases[] = {
        {"rows.comp", nullptr},
        {"more.comp", "empty.comp"},
        {"tint.attr", "empty.comp"},
        {"spin.move", "empty.comp"},
        // The budget is one load's: the next load counts afresh.
        {"rows.comp", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SharedPtr<SolidComponent> node;
        const std::string printed = Printed([&] { node = SolidComponent::LoadSolid(c.name); });
        if (!c.refused) {
            EXPECT_EQ(printed, "");
            ASSERT_TRUE(node);
            // The tree must be complete at the limit, not cut short: all 99 rows are there.
            EXPECT_EQ(static_cast<SolidComposite*>(node.GetPtr())->GetNumComponents(), 99);
            continue;
        }
        EXPECT_FALSE(node);
        EXPECT_EQ(printed.substr(0, printed.find('\n') + 1),
                  std::string("Too many components, more than 10000: ") + c.refused + "\n");
        EXPECT_EQ(LastLine(printed), std::string("Failed to load component: ") + c.name + "\n");
    }
}

TEST_F(SolidCompositeTest, FilesThatEachNameTheNextTwiceAreRefused)
{
    // Fifteen small files, each naming the next twice, would make 32767
    // nodes; the load stops at the budget, reporting it once.
    m_files.Write("d15.comp", DataFile("0\n"));
    // Files d1 to d14 name their successor twice, so the nodes double at each level: 1 + 2 + 4 and
    // so on over 15 levels is 2^15 - 1 = 32767. Fifteen levels are within the nesting limit of
    // sixteen, so only the node budget can stop this load.
    for (int i = 1; i < 15; ++i) {
        const std::string next = "d" + std::to_string(i + 1) + ".comp\n";
        m_files.Write("d" + std::to_string(i) + ".comp", DataFile("2\n" + next + Placement(0, 0, 0) + next +
                                                                  Placement(1, 0, 0)));
    }
    SharedPtr<SolidComponent> node;
    const std::string printed = Printed([&] { node = SolidComponent::LoadSolid("d1.comp"); });
    EXPECT_FALSE(node);
    const std::string refusal = "Too many components, more than 10000: ";
    ASSERT_EQ(printed.compare(0, refusal.size(), refusal), 0) << printed;
    // The search starts at index 1, past the message already found at 0, so a second report would
    // be caught.
    EXPECT_EQ(printed.find(refusal, 1), std::string::npos);
    EXPECT_EQ(LastLine(printed), "Failed to load component: d1.comp\n");
}

TEST_F(SolidCompositeTest, LoadingTwiceGivesIndependentTrees)
{
    m_files.Write("empty.comp", DataFile("0\n"));
    m_files.Write("one.comp", DataFile("1\nempty.comp\n" + Placement(1, 2, 3)));
    SharedPtr<SolidComponent> first = SolidComponent::LoadSolid("one.comp");
    SharedPtr<SolidComponent> second = SolidComponent::LoadSolid("one.comp");
    ASSERT_TRUE(first && second);
    auto* a = static_cast<SolidComposite*>(first.GetPtr());
    auto* b = static_cast<SolidComposite*>(second.GetPtr());
    // A second load of the same file builds new nodes, so turning a child in one tree must leave
    // the other tree's child at 0.
    EXPECT_NE(a->GetComponent(0).GetPtr(), b->GetComponent(0).GetPtr());
    a->GetComponent(0)->GetOrientation().SetXRot(45);
    EXPECT_EQ(b->GetComponent(0)->GetOrientation().GetXRot(), 0);
}

TEST_F(SolidCompositeTest, SphereMergesTheChildrensSpheres)
{
    // Two spheres of radius 1 at 10 and -10 span -11 to 11, hence radius 11. A point at 0 and a
    // sphere from 2 to 4 span 0 to 4, hence centre 2 and radius 2. With the order reversed, the
    // point at 0 is ignored although it lies outside the sphere at 3. In the last case the second
    // sphere spans 0.25 to 0.75 and is already inside the first.
    const struct {
        std::vector<float> radii;
        std::vector<float> xs;
        BoundingSphere expected;
    } kCases[] = {
        {{1, 1}, {10, -10}, BoundingSphere(0, 0, 0, 11)},
        // A radius-0 first child is copied as it is, a later one adds nothing.
        {{0, 1}, {0, 3}, BoundingSphere(2, 0, 0, 2)},
        {{1, 0}, {3, 0}, BoundingSphere(3, 0, 0, 1)},
        {{1, 0.25f}, {0, 0.5f}, BoundingSphere(0, 0, 0, 1)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expected.GetCentre().x);
        SharedPtr<SolidComposite> composite = Probes(c.radii);
        for (size_t i = 0; i < c.xs.size(); ++i)
            composite->GetComponent(int(i))->GetOrientation().SetVertex(VertexBase(c.xs[i], 0, 0));
        composite->CreateBoundingSphere(IdentityMatrix());
        const BoundingSphere sphere = composite->GetBoundingSphere();
        EXPECT_NEAR(sphere.GetCentre().x, c.expected.GetCentre().x, 1e-5);
        EXPECT_NEAR(sphere.GetCentre().y, 0, 1e-5);
        EXPECT_NEAR(sphere.GetRadius(), c.expected.GetRadius(), 1e-5);
    }
    // With no children there is nothing to merge, and the sphere set beforehand is kept instead of
    // being reset.
    SolidComposite childless;
    childless.SetBoundingSphere(BoundingSphere(5, 5, 5, 2));
    childless.CreateBoundingSphere(IdentityMatrix());
    EXPECT_EQ(childless.GetBoundingSphere(), BoundingSphere(5, 5, 5, 2));
}

TEST_F(SolidCompositeTest, ChildMatrixIsItsPlacementThenTheParents)
{
    // Outer -> inner at (1, 0, 0) turned 90 degrees about y -> probe at
    // (0, 0, 1): the probe's origin turns to (1, 0, 0) in the outer
    // composite's space, then moves by (1, 0, 0), then by the root's (0, 5, 0).
    SharedPtr<SolidComposite> inner = Probes({1});
    // The turn and the move are both needed to tell the order of the matrices. Were the inner
    // composite moved before it was turned, the probe would end at (1, 5, -1) instead of (2, 5,
    // 0).
    inner->GetComponent(0)->GetOrientation().SetVertex(VertexBase(0, 0, 1));
    inner->GetOrientation().SetVertex(VertexBase(1, 0, 0));
    inner->GetOrientation().SetYRot(90);
    SolidComposite outer;
    outer.AddComponent(inner);
    Matrix root;
    root.Translate(0, 5, 0);
    outer.CreateBoundingSphere(root);
    outer.CreateCollisionPolys(root);
    outer.StoreTransform(root);
    // The probes log where the matrix they get puts their origin, so the three walks are shown to
    // combine placements alike.
    const std::vector<std::string> expected = {"a:CreateBoundingSphere(2,5,0)", "a:CreateCollisionPolys(2,5,0)",
                                               "a:StoreTransform(2,5,0)"};
    EXPECT_EQ(m_log, expected);
    EXPECT_NEAR(outer.GetBoundingSphere().GetCentre().x, 2, 1e-5);
    EXPECT_NEAR(outer.GetBoundingSphere().GetCentre().y, 5, 1e-5);
}

TEST_F(SolidCompositeTest, DrawPlacesEachChildBetweenPushAndPop)
{
    SharedPtr<SolidComposite> composite = Probes({1});
    composite->GetComponent(0)->GetOrientation() = Orientation();
    composite->GetComponent(0)->GetOrientation().SetVertex(VertexBase(1, 2, 3));
    composite->GetComponent(0)->GetOrientation().SetXRot(10);
    composite->GetComponent(0)->GetOrientation().SetYRot(20);
    composite->GetComponent(0)->GetOrientation().SetZRot(30);
    // An empty pointer is accepted as a child. It still gets its push and pop, with no placement
    // or drawing between them.
    composite->AddComponent(SharedPtr<SolidComponent>());
    m_files.Recorder().ClearCalls();
    composite->Draw();
    // The order of the calls matters: the move comes first, then the turns about x, y and z, and
    // OpenGL applies the last of them to the child first. The pop keeps one child's placement from
    // reaching the next.
    const std::vector<std::string> expected = {"PushMatrix()", "Translate(1,2,3)", "RotateX(10)", "RotateY(20)",
                                               "RotateZ(30)",  "DrawTriList(0)",   "PopMatrix()", "PushMatrix()",
                                               "PopMatrix()"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(m_log, std::vector<std::string>{"a:Draw"});
}

TEST_F(SolidCompositeTest, DrawVisibleTestsItsOwnSphereBeforeAnyChild)
{
    const Frustum frustum = ViewDownMinusZ();
    SharedPtr<SolidComposite> composite = Probes({1, 1});
    m_probes[0]->m_polygons = 2;
    m_probes[1]->m_polygons = 3;
    composite->GetComponent(0)->GetOrientation().SetVertex(VertexBase(0, 0, -10));
    composite->GetComponent(1)->GetOrientation().SetVertex(VertexBase(0, 0, 10));
    // The merged sphere reaches from z -11 to 11 and so takes in the camera, which lets the walk
    // get as far as both children.
    composite->CreateBoundingSphere(IdentityMatrix());
    m_log.clear();
    m_files.Recorder().ClearCalls();
    // One child in front of the camera, one behind: only the first counts.
    EXPECT_EQ(composite->DrawVisible(frustum), 2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:DrawVisible", "b:DrawVisible"}));

    // Behind the camera the composite visits nothing, though its first
    // child's sphere lies in view.
    composite->SetBoundingSphere(BoundingSphere(0, 0, 100, 1));
    m_log.clear();
    m_files.Recorder().ClearCalls();
    EXPECT_EQ(composite->DrawVisible(frustum), 0);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(Calls().empty());
    // The plain polygon count pays no heed to the view: 2 + 3 = 5 even though nothing was drawn.
    EXPECT_EQ(composite->GetNumberOfPolygons(), 5);
}

TEST_F(SolidCompositeTest, QueriesAskTheChildrenOnlyInsideTheOwnSphere)
{
    SharedPtr<SolidComposite> composite = Probes({1, 1, 1});
    // The second of three probes says yes, so the third must not appear in the log once the
    // children are asked in order.
    m_probes[1]->m_answer = true;
    // Set by hand to radius 1, without regard to the probes, so it is clear that this sphere alone
    // gates the queries.
    composite->SetBoundingSphere(BoundingSphere(0, 0, 0, 1));
    const std::vector<std::string> firstTwo = {"a:IntersectsLineSeg", "b:IntersectsLineSeg"};

    // A segment 1.5 from the centre misses the sphere whatever the radius.
    const LineSegment passing(VertexBase(-5, 1.5f, 0), VertexBase(10, 0, 0));
    // LineSegment takes a start and a span, while LineIntersects takes two ends, so both describe
    // the line from (-5, 1.5, 0) to (5, 1.5, 0). The radius is not added to the sphere's: even 10
    // does not make the line meet it.
    for (float radius : {0.1f, 1.0f, 10.0f}) {
        EXPECT_FALSE(composite->IntersectsLineSeg(passing, radius));
        EXPECT_FALSE(composite->LineIntersects(VertexBase(-5, 1.5f, 0), VertexBase(5, 1.5f, 0), radius));
    }
    EXPECT_TRUE(m_log.empty());
    // Through the sphere the children are asked in order up to the first yes.
    EXPECT_TRUE(composite->LineIntersects(VertexBase(-5, 0.5f, 0), VertexBase(5, 0.5f, 0), 0.1f));
    EXPECT_EQ(m_log, firstTwo);

    m_log.clear();
    // The box starts at x 3, beyond the sphere's edge at 1, so no child is asked; the next box has
    // the sphere's centre as a corner.
    EXPECT_FALSE(composite->IntersectsBox(BoundingBox(3, 4, 0, 1, 0, 1)));
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(composite->IntersectsBox(BoundingBox(0, 2, 0, 2, 0, 2)));
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:IntersectsBox", "b:IntersectsBox"}));

    HeightWallSet set;
    // A query of radius 0 meets nothing, even at the centre. At distance 2 the spheres only touch,
    // 1 + 1 = 2, which does not count as meeting; at 1.9 they overlap.
    const struct { BoundingSphere query; bool asks; } kSpheres[] = {
        {BoundingSphere(0, 0, 0, 0), false},
        {BoundingSphere(2, 0, 0, 1), false},
        {BoundingSphere(1.9f, 0, 0, 1), true},
    };
    for (const auto& c : kSpheres) {
        SCOPED_TRACE(c.query.GetCentre().x);
        m_log.clear();
        composite->GetCollisionPolys(set, c.query);
        // Collecting polygons has no early end, so all three probes are asked, the one that
        // answers yes included.
        EXPECT_EQ(m_log.size(), c.asks ? 3u : 0u);
    }
}

TEST_F(SolidCompositeTest, UpdateAndSphereDrawingVisitTheChildren)
{
    SharedPtr<SolidComposite> composite = Probes({1, 1});
    composite->Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:Update", "b:Update"}));
    const struct { const char* setting; size_t visits; } kCases[] = {{"y", 2}, {"n", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.setting);
        // The setting is changed between two draws of the same composite, so it has to be read at
        // drawing time and not stored when the node is made.
        m_files.Engine()->SetConfigValue("recursespheres", c.setting);
        m_log.clear();
        composite->DrawBoundingSphere();
        EXPECT_EQ(m_log.size(), c.visits);
    }
}

TEST_F(SolidCompositeTest, CloneCopiesTheWholeTree)
{
    SharedPtr<SolidComposite> inner = Probes({1});
    inner->GetOrientation().SetVertex(VertexBase(1, 0, 0));
    SolidComposite outer;
    outer.SetName("outer.comp");
    // This sphere does not match the child, so finding it in the clone shows that it was copied
    // and not worked out again.
    outer.SetBoundingSphere(BoundingSphere(1, 2, 3, 4));
    outer.AddComponent(inner);
    SharedPtr<SolidComponent> copy = outer.Clone();
    auto* cloned = dynamic_cast<SolidComposite*>(copy.GetPtr());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetName(), "outer.comp");
    EXPECT_EQ(cloned->GetBoundingSphere(), BoundingSphere(1, 2, 3, 4));
    ASSERT_EQ(cloned->GetNumComponents(), 1);
    auto* clonedInner = dynamic_cast<SolidComposite*>(cloned->GetComponent(0).GetPtr());
    ASSERT_NE(clonedInner, nullptr);
    // The copy goes down through both levels: the inner composite and the probe in it are new
    // objects.
    EXPECT_NE(clonedInner, inner.GetPtr());
    EXPECT_NE(clonedInner->GetComponent(0).GetPtr(), inner->GetComponent(0).GetPtr());
    // Moving the cloned child must leave the source where it was, which would fail if the two
    // shared a node.
    clonedInner->GetOrientation().SetVertex(VertexBase(7, 0, 0));
    EXPECT_EQ(inner->GetOrientation().GetX(), 1);
}

TEST_F(SolidCompositeTest, RemoveComponentTakesTheFirstOfThatVeryObject)
{
    SharedPtr<SolidComposite> composite = Probes({1, 1});
    SharedPtr<SolidComponent> a = composite->GetComponent(0);
    // The list is now a, b, a. Removing a takes the one at the front and leaves b, a, so the later
    // entry for the same object stays.
    composite->AddComponent(a);
    // A node that is not in the list is refused and the list is left as it was.
    SharedPtr<SolidComponent> stranger(new ProbeNode(&m_log, "z"));
    EXPECT_FALSE(composite->RemoveComponent(stranger));
    EXPECT_TRUE(composite->RemoveComponent(a));
    ASSERT_EQ(composite->GetNumComponents(), 2);
    EXPECT_EQ(composite->GetComponent(0).GetPtr(), m_probes[1].GetPtr());
    EXPECT_EQ(composite->GetComponent(1).GetPtr(), a.GetPtr());
}

// A probe cannot tell its collision parts, so a query that reaches one
// answers false: the answer shows whether a piece was asked. A fence of 40
// composites of one probe each, 3 apart along x, is enough for a grid.
TEST_F(SolidCompositeTest, APieceAddedOrRemovedAfterThePlacingIsAskedByItsNeighboursQuery)
{
    // Makes a composite of one probe and places it. The sphere is set by hand at the same spot,
    // because a piece added later is not placed again before the next query, which goes by the
    // sphere it brings.
    auto piece = [this](float x, float z) {
        SharedPtr<SolidComposite> holder(new SolidComposite);
        m_probes.push_back(SharedPtr<ProbeNode>(new ProbeNode(&m_log, "p")));
        holder->AddComponent(m_probes.back());
        holder->GetOrientation().SetVertex(VertexBase(x, 0, z));
        holder->SetBoundingSphere(BoundingSphere(x, 0, z, 1));
        return holder;
    };
    SharedPtr<SolidComposite> fence(new SolidComposite);
    for (int i = 0; i < 40; ++i)
        fence->AddComponent(piece(3.0f * float(i), 0));
    // Gives the fence a sphere around its pieces, without which its queries would stop at the
    // fence itself.
    fence->CreateBoundingSphere(IdentityMatrix());
    std::vector<const HeightWallSet*> parts;
    const BoundingSphere besideTheFence(30, 0, 5, 0.5f);
    // True means no probe was asked; the piece at the end, 3 x 39 = 117, makes the next answer
    // false.
    EXPECT_TRUE(fence->GetCollisionParts(parts, besideTheFence));
    EXPECT_FALSE(fence->GetCollisionParts(parts, BoundingSphere(117, 0, 0, 0.5f)));

    // Added beside the fence, with its sphere as placed.
    fence->AddComponent(piece(30, 5));
    // The fence was not placed again after the addition, yet the query has to find the new piece.
    EXPECT_FALSE(fence->GetCollisionParts(parts, besideTheFence));

    // Placed again, then the first taken out: the last is still asked
    // where it stands.
    fence->CreateBoundingSphere(IdentityMatrix());
    EXPECT_FALSE(fence->GetCollisionParts(parts, besideTheFence));
    // Removing the first piece moves the others down by one, so the piece at 117 goes from index
    // 39 to 38. Queries must follow that shift: one at 118.4 with radius 0.5 reaches down to 117.9
    // and still meets it, while the spot at the origin is now empty.
    fence->RemoveComponent(fence->GetComponent(0));
    EXPECT_FALSE(fence->GetCollisionParts(parts, BoundingSphere(118.4f, 0, 0, 0.5f)));
    EXPECT_TRUE(fence->GetCollisionParts(parts, BoundingSphere(0, 0, 0, 0.5f)));
}

TEST_F(SolidCompositeTest, WrittenComponentsReadBack)
{
    m_files.Write("empty.comp", DataFile("0\n"));
    m_files.Write("one.comp", DataFile("1\nempty.comp\n" + Placement(1, 2, 3, 4, 5, 6)));
    SharedPtr<SolidComponent> loaded = SolidComponent::LoadSolid("one.comp");
    ASSERT_TRUE(loaded);
    File out(true, File::kImplPlain);
    ASSERT_TRUE(out.OpenWrite("copy.comp", File::kCurrentVersion));
    EXPECT_TRUE(static_cast<SolidComposite*>(loaded.GetPtr())->WriteComponents(out));
    // Closed before it is loaded again, so that what was written is in the file by then.
    ASSERT_TRUE(out.Close());
    SharedPtr<SolidComponent> copy = SolidComponent::LoadSolid("copy.comp");
    ASSERT_TRUE(copy);
    auto* composite = static_cast<SolidComposite*>(copy.GetPtr());
    ASSERT_EQ(composite->GetNumComponents(), 1);
    EXPECT_EQ(composite->GetComponent(0)->GetName(), "empty.comp");
    // The last number of the placement is checked, since it comes out right only if the name and
    // the five numbers before it were written in the order the loader reads them.
    EXPECT_EQ(composite->GetComponent(0)->GetOrientation().GetZRot(), 6);

    // A child built in code has no file to name.
    SolidComposite unnamed;
    // The file format refers to a child by its file name, so a child without one makes the writing
    // fail. A memory file is enough here, as nothing is read back.
    unnamed.AddComponent(SharedPtr<SolidComponent>(new SolidComposite));
    File other(true, File::kImplMemory);
    ASSERT_TRUE(other.OpenWrite("mem", File::kCurrentVersion));
    EXPECT_FALSE(unnamed.WriteComponents(other));
}

}
}
