#include "scene/text/SingleTextFactory.h"

#include "engine/core/LoadStep.h"
#include "scene/attributes/AttribDecorator.h"
#include "scene/attributes/ColourAttribs.h"
#include "scene/solids/SolidComposite.h"
#include "scene/text/TextColourizer.h"
#include "scene/text/TextWriter.h"
#include "tests/support/SolidTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

class SingleTextFactoryTest : public testing::Test {
protected:
    // Letter files: "_c_.comp" holding one solid leaf that spans x from 0 to
    // the width.
    void WriteLetter(char c, float width, int solid = 1)
    {
        const std::string leaf = std::string("letter-") + c + ".leaf";
        m_files.Write(leaf, LeafLines("4\n", 2, {{0, 0, 0, 0, 0}, {width, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, false, solid, 1));
        m_files.Write(SingleTextFactory::LetterFileName(c), DataFile("1\n" + leaf + "\n0\n0\n0\n0\n0\n0\n"));
    }
    void SetUp() override
    {
        WriteLetter('a', 1.0f);
        WriteLetter('b', 0.8f);
        WriteLetter('1', 0.4f);
        m_factory.Init();
    }
    // The text made quietly, and the x of every letter placed.
    std::vector<float> Xs(const std::string& text, bool centre = false, float spacing = 1.0f)
    {
        SharedPtr<SolidComponent> made;
        m_output = Printed([&] { made = m_factory.Create(text, nullptr, centre, spacing); });
        m_text = SharedPtr<SolidComposite>(dynamic_cast<SolidComposite*>(made.GetPtr()));
        std::vector<float> xs;
        if (!m_text) {
            ADD_FAILURE() << "no composite";
            return xs;
        }
        for (int i = 0; i < m_text->GetNumComponents(); ++i)
            xs.push_back(m_text->GetComponent(i)->GetOrientation().GetX());
        return xs;
    }
    // The colour of a placed letter: its first child is the tint.
    Colour LetterColour(int index) const
    {
        auto* letter = dynamic_cast<SolidComposite*>(m_text->GetComponent(index).GetPtr());
        auto* decorator = letter ? dynamic_cast<AttribDecorator*>(letter->GetComponent(0).GetPtr()) : nullptr;
        auto* tint = decorator ? dynamic_cast<ColourAttrib*>(decorator->GetAttrib().GetPtr()) : nullptr;
        EXPECT_NE(tint, nullptr);
        return tint ? tint->GetColour() : Colour();
    }

    SolidFiles m_files;
    SingleTextFactory m_factory;
    SharedPtr<SolidComposite> m_text;
    std::string m_output;
};

void ExpectXs(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "letter " << i;
}

TEST_F(SingleTextFactoryTest, LettersAdvanceByTheirWidthTimesTheSpacing)
{
    // Letter widths: a 1.0, b 0.8, the digit one 0.4 (advancing 0.5).
    const struct { const char* text; bool centre; float spacing; std::vector<float> xs; } kCases[] = {
        {"ab", false, 1, {0, 1.0f}},
        {"ab", true, 1, {-0.9f, 0.1f}},
        {"ab", false, 2, {0, 2.0f}},
        {"aba", false, 0.5f, {0, 0.5f, 0.9f}},
        {"1a", false, 1, {0, 0.5f}},
        {"11", true, 1, {-0.5f, 0}},
        {"ba", false, 1, {0, 0.8f}},
        // Other characters add no letter and advance by the spacing.
        {"a,b", false, 1, {0, 2.0f}},
        {"a\tb", false, 2, {0, 4.0f}},
        // Letters without a file: a space half the spacing, others all of it.
        {"a b", false, 1, {0, 1.5f}},
        {"azb", false, 1, {0, 2.0f}},
        // A capital finds the small letter's file when no file of its own
        // spelling is there.
        {"Ab", false, 1, {0, 1.0f}},
        {"", true, 1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + (c.centre ? " centred" : ""));
        ExpectXs(Xs(c.text, c.centre, c.spacing), c.xs);
        EXPECT_EQ(m_output, "");
    }
}

TEST_F(SingleTextFactoryTest, EveryLetterStandsUpAlongX)
{
    Xs("ab");
    ASSERT_EQ(m_text->GetNumComponents(), 2);
    for (int i = 0; i < 2; ++i) {
        const Orientation& o = m_text->GetComponent(i)->GetOrientation();
        EXPECT_EQ(o.GetY(), 0.0f);
        EXPECT_EQ(o.GetZ(), 0.0f);
        EXPECT_FLOAT_EQ(o.GetXRot(), 90.0f);
        EXPECT_EQ(o.GetYRot(), 0.0f);
        EXPECT_EQ(o.GetZRot(), 0.0f);
    }
}

TEST_F(SingleTextFactoryTest, LetterWithoutSolidLeavesMeasuresNothing)
{
    // A letter of only a non-solid leaf, and one of no leaf at all.
    WriteLetter('e', 0.6f, 0);
    m_files.Write("_x_.comp", DataFile("0\n"));
    ExpectXs(Xs("eb"), {0, 0});
    ExpectXs(Xs("xab"), {0, 0, 1.0f});
    ExpectXs(Xs("be", true), {-0.4f, 0.4f});
}

TEST_F(SingleTextFactoryTest, MissingLetterFilesArePassedOverQuietly)
{
    m_files.Engine();
    ExpectXs(Xs("q q"), {});
    EXPECT_EQ(m_output, "");
    // Nothing on screen either.
    ASSERT_NE(TextWriter::Get(), nullptr);
    EXPECT_TRUE(TextWriter::Get()->GetLines().empty());
    // A letter file that is there but damaged is reported like any solid.
    m_files.Write("_d_.comp", DataFile("1\n"));
    ExpectXs(Xs("dab"), {1.0f, 2.0f});
    EXPECT_EQ(WithoutFileLines(m_output), "Expected component name.\nFailed to load component: _d_.comp\n");
}

TEST_F(SingleTextFactoryTest, ArcTurnsTheLettersAboutTheStart)
{
    SharedPtr<SolidComponent> made;
    const TextArc arc{0, 90};
    made = m_factory.Create("ab", nullptr, false, 1, &arc);
    auto* text = dynamic_cast<SolidComposite*>(made.GetPtr());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetNumComponents(), 2);
    const Orientation& a = text->GetComponent(0)->GetOrientation();
    EXPECT_NEAR(a.GetX(), 0, 1e-6);
    EXPECT_NEAR(a.GetZ(), 0, 1e-6);
    EXPECT_NEAR(a.GetYRot(), 0, 1e-6);
    // b at s = 1: the angle 90, so x = sin 180, z = cos 180, turned 180.
    const Orientation& b = text->GetComponent(1)->GetOrientation();
    EXPECT_NEAR(b.GetX(), 0, 1e-6);
    EXPECT_NEAR(b.GetZ(), -1, 1e-6);
    EXPECT_NEAR(b.GetYRot(), 180, 1e-4);
    EXPECT_FLOAT_EQ(b.GetXRot(), 90);
}

TEST_F(SingleTextFactoryTest, LettersTakeTheListsColoursInTurn)
{
    // The current standard list is white.
    ASSERT_NE(m_factory.GetColourList(), nullptr);
    EXPECT_EQ(m_factory.GetColourList()->GetNumColours(), 1);
    Xs("ab");
    EXPECT_EQ(LetterColour(0), Colour(1, 1, 1, 1));
    EXPECT_EQ(LetterColour(1), Colour(1, 1, 1, 1));

    // A list of the caller's: the first letter takes its second colour, and
    // the next text carries on where this one stopped.
    TextColourizerColourList list;
    list.AddColour(Colour(1, 1, 0, 1));
    list.AddColour(Colour(1, 0.7f, 0.1f, 1));
    list.AddColour(Colour(1, 0.5f, 0, 1));
    SharedPtr<SolidComponent> made = m_factory.Create("ab", &list, true, 1);
    m_text = SharedPtr<SolidComposite>(dynamic_cast<SolidComposite*>(made.GetPtr()));
    EXPECT_EQ(LetterColour(0), Colour(1, 0.7f, 0.1f, 1));
    EXPECT_EQ(LetterColour(1), Colour(1, 0.5f, 0, 1));
    made = m_factory.Create("a", &list, true, 1);
    m_text = SharedPtr<SolidComposite>(dynamic_cast<SolidComposite*>(made.GetPtr()));
    EXPECT_EQ(LetterColour(0), Colour(1, 1, 0, 1));

    // Before the lists are made, letters keep their own colours.
    SingleTextFactory bare;
    EXPECT_EQ(bare.GetColourList(), nullptr);
    made = bare.Create("a", nullptr, false, 1);
    auto* text = dynamic_cast<SolidComposite*>(made.GetPtr());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetNumComponents(), 1);
    EXPECT_EQ(text->GetComponent(0)->GetName(), "_a_.comp");
}

TEST_F(SingleTextFactoryTest, MultiLineTextStacksLinesAboutTheMiddle)
{
    SharedPtr<SolidComponent> made = m_factory.CreateMultiLine("ab$$a", nullptr, true, 1);
    auto* lines = dynamic_cast<SolidComposite*>(made.GetPtr());
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->GetNumComponents(), 3);
    const float kYs[] = {1.6f, 0, -1.6f};
    const int kLetters[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* line = dynamic_cast<SolidComposite*>(lines->GetComponent(i).GetPtr());
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetOrientation().GetY(), kYs[i], 1e-6);
        EXPECT_EQ(line->GetNumComponents(), kLetters[i]);
    }
}

TEST_F(SingleTextFactoryTest, EnginesFirstLoadingStepMakesTheStandardLists)
{
    ASSERT_NE(GetLoadStepHooks().initTextFactory, nullptr);
    const bool existed = Singleton<SingleTextFactory>::Exists();
    GetLoadStepHooks().initTextFactory();
    TextColourizerColourList* current = Singleton<SingleTextFactory>::Instance()->GetColourList();
    EXPECT_NE(current, nullptr);
    EXPECT_EQ(current ? current->GetNumColours() : 0, 1);
    // The factory the loading step made goes again, as the test found it.
    if (!existed)
        Singleton<SingleTextFactory>::Destroy();
}

}
}
