/*
 * Tests how the element factory turns a type name line into an element through the creator
 * function registered for that name. A test registers creators in its own factory, passes layout
 * lines to the fixture's Create, which serves them from a memory file, and then checks the
 * element's dynamic type and the messages kept in m_output.
 */
#include "gui/elements/SingleGuiFactory.h"

#include "gui/buttons/GuiText.h"
#include "gui/buttons/GuiTextButton.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu {
namespace {

class SingleGuiFactoryTest : public GuiTest {
protected:
    // Makes an element from the lines, keeping what was printed.
    SharedPtr<GuiElement> Create(const std::string& lines)
    {
        m_file.reset(new File(true, File::kImplMemory));
        static_cast<FileImplMem*>(m_file->GetImpl().GetPtr())->SetData("11\n" + lines);
        EXPECT_TRUE(m_file->OpenRead("layout.txt"));
        SharedPtr<GuiElement> element;
        m_output = WithoutFileLines(Printed([&] { element = m_factory.CreateFromFile(m_file.get()); }));
        return element;
    }

    SingleGuiFactory m_factory;
};

GuiElement* MakeText()
{
    return new GuiText;
}

GuiElement* MakeTextButton()
{
    return new GuiTextButton;
}

TEST_F(SingleGuiFactoryTest, TypeNameLineMakesTheElementWithoutReadingItsRecord)
{
    m_factory.Add("gui-text", &MakeText);
    SharedPtr<GuiElement> element = Create("// Child\ngui-text\nHello\n");
    EXPECT_NE(dynamic_cast<GuiText*>(element.GetPtr()), nullptr);
    EXPECT_EQ(m_output, "");
    // The factory stops after the type name: the element's own record line is still there for the
    // next reader.
    EXPECT_EQ(NextLine(), "Hello");
    // Registering the name again replaces its creator.
    m_factory.Add("gui-text", &MakeTextButton);
    element = Create("gui-text\n");
    EXPECT_NE(dynamic_cast<GuiTextButton*>(element.GetPtr()), nullptr);
}

TEST_F(SingleGuiFactoryTest, MissingOrUnknownTypeNameMakesNothing)
{
    // With only gui-text registered, gui-button is unknown, and GUI-TEXT fails as well because
    // case counts.
    m_factory.Add("gui-text", &MakeText);
    const struct {
        const char* lines;
        const char* message;
    } kCases[] = {
        {"", "Expected GUI element name.\n"},
        {"// only a comment\n", "Expected GUI element name.\n"},
        {"gui-button\n", "Bad GUI type name: 'gui-button'\n"},
        {"GUI-TEXT\n", "Bad GUI type name: 'GUI-TEXT'\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(Create(c.lines).GetPtr(), nullptr);
        EXPECT_EQ(m_output, c.message);
    }
}

}
}
