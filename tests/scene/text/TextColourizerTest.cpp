/*
 * Checks that a colour list wraps letters in tinting decorators and moves through its colours from
 * one letter to the next. Colourize returns a new composite that takes over the letter's
 * placement, with a decorator around each child, or around the letter itself when it is a leaf.
 * The tests look into that tree with dynamic casts and, in one case, draw it and count the
 * recorded colour calls. The position in the list is kept between calls, so the order of Colourize
 * calls decides the colours.
 */
#include "scene/text/TextColourizer.h"

#include "scene/attributes/AttribDecorator.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/solids/SolidComposite.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// The colour of the decorator around a recoloured letter's first child.
Colour TintOf(const SharedPtr<SolidComponent>& colourized)
{
    auto* composite = dynamic_cast<SolidComposite*>(colourized.GetPtr());
    EXPECT_NE(composite, nullptr);
    // The expectations above do not stop the function, and ASSERT is not possible with a return
    // value, so the null and empty cases leave here before anything is dereferenced.
    if (!composite || composite->GetNumComponents() == 0)
        return Colour();
    auto* decorator = dynamic_cast<AttribDecorator*>(composite->GetComponent(0).GetPtr());
    EXPECT_NE(decorator, nullptr);
    if (!decorator)
        return Colour();
    auto* tint = dynamic_cast<ColourAttrib*>(decorator->GetAttrib().GetPtr());
    EXPECT_NE(tint, nullptr);
    return tint ? tint->GetColour() : Colour();
}

class TextColourizerTest : public testing::Test {
protected:
    // The probe receives a pointer to m_log, so it must not be used after the fixture is gone.
    SharedPtr<SolidComponent> Probe(const std::string& id) { return new ProbeNode(&m_log, id); }
    int CountCalls(const std::string& call) const
    {
        const auto& calls = m_files.Recorder().Calls();
        return int(std::count(calls.begin(), calls.end(), call));
    }

    SolidFiles m_files;
    std::vector<std::string> m_log;
};

TEST_F(TextColourizerTest, EveryLetterTakesTheNextColourStartingWithTheSecond)
{
    const Colour red(1, 0, 0, 1), yellow(1, 1, 0, 1), cyan(0, 1, 1, 1);
    TextColourizerColourList list;
    list.AddColour(red);
    list.AddColour(yellow);
    list.AddColour(cyan);
    // The list steps on before it picks: from index 0 it goes to 1, 2, back to 0, then 1.
    const Colour kExpected[] = {yellow, cyan, red, yellow};
    for (const Colour& expected : kExpected)
        EXPECT_EQ(TintOf(list.Colourize(Probe("a"))), expected);

    TextColourizerColourList single;
    single.AddColour(cyan);
    // With one colour the step wraps straight back to index 0, so the result stays the same.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TintOf(single.Colourize(Probe("a"))), cyan);
}

TEST_F(TextColourizerTest, CompositeLettersKeepTheirPlacementAndChildren)
{
    TextColourizerColourList list;
    list.AddColour(Colour(0, 1, 0, 1));
    SharedPtr<SolidComposite> letter(new SolidComposite);
    letter->GetOrientation().SetVertex(VertexBase(1, 2, 3));
    SharedPtr<SolidComponent> stroke = Probe("stroke");
    SharedPtr<SolidComponent> dot = Probe("dot");
    dot->GetOrientation().SetVertex(VertexBase(0, 0.5f, 0));
    letter->AddComponent(stroke);
    letter->AddComponent(dot);

    SharedPtr<SolidComponent> coloured = list.Colourize(letter);
    auto* copy = dynamic_cast<SolidComposite*>(coloured.GetPtr());
    ASSERT_NE(copy, nullptr);
    // The result is a separate composite, so the letter passed in can be used again.
    EXPECT_NE(copy, letter.GetPtr());
    EXPECT_EQ(copy->GetOrientation().GetVertex(), VertexBase(1, 2, 3));
    ASSERT_EQ(copy->GetNumComponents(), 2);
    const SharedPtr<SolidComponent> kChildren[] = {stroke, dot};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* decorator = dynamic_cast<AttribDecorator*>(copy->GetComponent(i).GetPtr());
        ASSERT_NE(decorator, nullptr);
        // The decorator has no placement of its own. The wrapped child still carries its offset,
        // and copying it to the decorator would apply it twice.
        EXPECT_EQ(decorator->GetOrientation(), Orientation());
        ASSERT_EQ(decorator->GetNumComponents(), 1);
        // The children are shared with the original letter by pointer, not cloned.
        EXPECT_EQ(decorator->GetComponent(0).GetPtr(), kChildren[i].GetPtr());
    }
    EXPECT_EQ(dot->GetOrientation().GetVertex(), VertexBase(0, 0.5f, 0));

    // Drawn, each child is tinted green and the colour restored after it.
    m_files.Recorder().ClearCalls();
    coloured->Draw();
    // Two children make two tints and two restores to white, which shows that the colour is set
    // per child and not once for the letter.
    EXPECT_EQ(CountCalls("SetColour(0,1,0,1)"), 2);
    EXPECT_EQ(CountCalls("SetColour(1,1,1,1)"), 2);
}

TEST_F(TextColourizerTest, ALeafLetterBecomesTheOnlyChild)
{
    TextColourizerColourList list;
    list.AddColour(Colour(1, 0, 1, 1));
    SharedPtr<SolidComponent> leaf = Probe("leaf");
    leaf->GetOrientation().SetXRot(45);
    SharedPtr<SolidComponent> coloured = list.Colourize(leaf);
    auto* copy = dynamic_cast<SolidComposite*>(coloured.GetPtr());
    ASSERT_NE(copy, nullptr);
    // A leaf's rotation is also copied to the new composite.
    EXPECT_FLOAT_EQ(copy->GetOrientation().GetXRot(), 45);
    ASSERT_EQ(copy->GetNumComponents(), 1);
    auto* decorator = dynamic_cast<AttribDecorator*>(copy->GetComponent(0).GetPtr());
    ASSERT_NE(decorator, nullptr);
    EXPECT_EQ(decorator->GetComponent(0).GetPtr(), leaf.GetPtr());
    EXPECT_EQ(TintOf(coloured), Colour(1, 0, 1, 1));
}

TEST_F(TextColourizerTest, AListWithoutColoursLeavesTheLettersUntinted)
{
    TextColourizerColourList empty;
    SharedPtr<SolidComponent> leaf = Probe("leaf");
    SharedPtr<SolidComponent> coloured = empty.Colourize(leaf);
    auto* copy = dynamic_cast<SolidComposite*>(coloured.GetPtr());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetNumComponents(), 1);
    // With no colour to apply, the child is added directly, without a decorator, and the position
    // in the list stays at 0.
    EXPECT_EQ(copy->GetComponent(0).GetPtr(), leaf.GetPtr());
    EXPECT_EQ(empty.GetCurrentColour(), 0);
}

}
}
