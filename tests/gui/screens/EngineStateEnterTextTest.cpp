/*
 * Tests a text entry screen through a subclass that counts its accept, cancel and too-long hooks.
 * Inputs are small records that Give turns into key, arrow and paste calls; the results are read
 * as text, cursor position and hook counts. Drawing is checked in the renderer's call log, where a
 * recording style also writes its hooks, so their order can be compared. The last tests load the
 * screen with spoilt settings and from loose files. An entry is loaded and then made active before
 * it takes input, and becoming active starts it with empty text.
 */
#include "gui/screens/EngineStateEnterText.h"

#include "engine/messages/SpecialEvent.h"
#include "scene/solids/SolidComposite.h"
#include "tests/gui/screens/TextScreenTestSupport.h"
#include "tests/support/SolidTestSupport.h"
#include "tests/support/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

namespace Tovu {
namespace {

// Counts what the entry hands to its derived screens.
class CountingEntry : public EngineStateEnterText {
public:
    // The hooks only count and leave the text alone, so it can still be read after an accept: "ab"
    // and return leave "ab".
    void Accept() override { ++accepts; }
    void Cancel() override { ++cancels; }
    void OnTextTooLong() override { ++tooLong; }

    int accepts = 0;
    int cancels = 0;
    int tooLong = 0;
};

// One input: a key press ('k'), a key release ('u'), a paste ('p'), the
// left or right arrow pressed ('<', '>').
struct Input {
    char kind;
    // For keys, each character is an event of its own; for a paste, the whole text is one event;
    // for arrows it stays empty.
    std::string text;
};

Input Keys(const std::string& keys)
{
    return {'k', keys};
}

Input Paste(const std::string& text)
{
    return {'p', text};
}

const Input kLeft = {'<', ""};
const Input kRight = {'>', ""};

class EngineStateEnterTextTest : public TextScreenTest {
protected:
    void SetUp() override
    {
        TextScreenTest::SetUp();
        // Load reads the limit and fails on 0, so it has to be set first.
        m_engine->SetConfigValue("enter-text-max", "8");
        bool isLoaded = false;
        EXPECT_EQ(Printed([&] { isLoaded = m_entry.Load(); }), "");
        ASSERT_TRUE(isLoaded);
        m_entry.SetActive(true);
    }

    void Give(const Input& input)
    {
        switch (input.kind) {
        case 'k':
            for (char key : input.text)
                m_entry.OnKey(key, true);
            break;
        case 'u':
            for (char key : input.text)
                m_entry.OnKey(key, false);
            break;
        case 'p': {
            // The event lives only until the end of this case, so the entry has to take the text
            // during the call.
            SpecialEventPaste paste(input.text);
            m_entry.OnSpecialEvent(&paste);
            break;
        }
        case '<': m_entry.OnLeft(true); break;
        case '>': m_entry.OnRight(true); break;
        }
    }

    CountingEntry m_entry;
};

TEST_F(EngineStateEnterTextTest, KeysAndPastesEnterOnlyLettersDigitsAndSpacesUpToTheLimit)
{
    const struct {
        const char* name;
        std::vector<Input> inputs;
        const char* text;
        // The number of characters before the cursor, so it equals the text length when the cursor
        // stands at the end.
        int cursor;
        int accepts;
        // The hook runs once for each character that does not fit: a paste of twelve letters puts
        // nine in and calls it three times. Characters the filter drops do not count, so "ab"
        // followed by "//cdefghij" gives ten letters and one call.
        int tooLong;
    } kCases[] = {
        // "enter-text-max" 8: the ninth character still goes in, the tenth
        // does not.
        {"eight then a ninth", {Keys("abcdefgh"), Keys("i")}, "abcdefghi", 9, 0, 0},
        {"a tenth is too long", {Keys("abcdefghi"), Keys("j")}, "abcdefghi", 9, 0, 1},
        {"typed filter", {Keys("A/z.9 -\t"), Keys(std::string(1, char(200))), Keys("~Q")}, "Az9 Q", 5, 0, 0},
        {"backspace", {Keys("abc\b")}, "ab", 2, 0, 0},
        {"delete before the cursor", {Keys("abc"), kLeft, Keys("\x7f")}, "ac", 1, 0, 0},
        {"backspace at the start", {Keys("ab"), kLeft, kLeft, Keys("\b\x7f")}, "ab", 0, 0, 0},
        {"arrows stop at the ends", {Keys("ab"), kRight, kLeft, kLeft, kLeft}, "ab", 0, 0, 0},
        {"typing at the cursor", {Keys("ac"), kLeft, Keys("b")}, "abc", 2, 0, 0},
        {"return accepts", {Keys("ab\r")}, "ab", 2, 1, 0},
        {"line feed accepts when empty", {Keys("\n")}, "", 0, 1, 0},
        {"releases change nothing", {Keys("ab"), {'u', "cd\b\r"}}, "ab", 2, 0, 0},
        {"a paste is filtered", {Paste("../etc\nbob")}, "etcbob", 6, 0, 0},
        {"a paste drops bytes above 127", {Paste("\xc3\xa9x\xff\x80y")}, "xy", 2, 0, 0},
        {"a paste drops punctuation", {Paste("a-b")}, "ab", 2, 0, 0},
        {"a paste stops at the limit", {Paste("abcdefghijkl")}, "abcdefghi", 9, 0, 3},
        {"a paste after typing", {Keys("ab"), Paste("//cdefghij")}, "abcdefghi", 9, 0, 1},
        {"a paste goes in at the cursor", {Keys("ad"), kLeft, Paste("b c")}, "ab cd", 4, 0, 0},
        {"a paste of a line end does not accept", {Paste("\r\n")}, "", 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Becoming active again empties the text, but the counters belong to the test class and
        // are cleared by hand.
        m_entry.SetActive(true);
        m_entry.accepts = 0;
        m_entry.tooLong = 0;
        for (const Input& input : c.inputs)
            Give(input);
        EXPECT_EQ(m_entry.GetEnteredText(), c.text);
        EXPECT_EQ(m_entry.GetCursor(), c.cursor);
        EXPECT_EQ(m_entry.accepts, c.accepts);
        EXPECT_EQ(m_entry.tooLong, c.tooLong);
    }
    // This counter is not cleared in the loop, so one check covers all the cases.
    EXPECT_EQ(m_entry.cancels, 0);
}

TEST_F(EngineStateEnterTextTest, AVisitStartsEmptyAndOtherSpecialEventsAreIgnored)
{
    Give(Keys("bob"));
    SpecialEvent other;
    m_entry.OnSpecialEvent(&other);
    // A null event has to be ignored just like one of another kind.
    m_entry.OnSpecialEvent(nullptr);
    EXPECT_EQ(m_entry.GetEnteredText(), "bob");
    // Leaving and coming back is what empties the text here; ClearEnteredText below does it within
    // a visit.
    m_entry.SetActive(false);
    m_entry.SetActive(true);
    EXPECT_EQ(m_entry.GetEnteredText(), "");
    EXPECT_EQ(m_entry.GetCursor(), 0);
    Give(Keys("ann"));
    m_entry.ClearEnteredText();
    EXPECT_EQ(m_entry.GetEnteredText(), "");
    EXPECT_EQ(m_entry.GetTotalWidth(), 0);
}

TEST_F(EngineStateEnterTextTest, TheCursorStandsBetweenTheTwoPartsOfTheCentredText)
{
    // The shipped letters advance 0.9 each.
    Give(Keys("ab"));
    // Puts the cursor between the two letters, so one advance of 0.9 lies before it and the total
    // is 1.8.
    Give(kLeft);
    EXPECT_NEAR(m_entry.GetWidthBeforeCursor(), 0.9f, 1e-5);
    EXPECT_NEAR(m_entry.GetTotalWidth(), 1.8f, 1e-5);
    m_gl->ClearCalls();
    m_entry.DrawTextWithCursor();
    // Back by the width, left by half of it and the gap; then on past the
    // part before the cursor and the gap, where the cursor is drawn.
    const std::vector<std::string> moves = GlCallsOf("Translate(");
    ASSERT_GE(moves.size(), 2u);
    // Half the width plus the gap is 0.9 + 0.25 = 1.15 to the left, and the full width of 1.8 is
    // how far back the text moves.
    EXPECT_EQ(moves[0], "Translate(-1.15,0,-1.8)");
    const std::vector<std::string>& calls = GlCalls();
    // The part before the cursor plus the gap, 0.9 + 0.25. It matches the first move in size only
    // because the cursor stands in the middle of the text.
    const auto second = std::find(calls.begin(), calls.end(), "Translate(1.15,0,0)");
    ASSERT_NE(second, calls.end());
    // The cursor's colour follows at once: white, fading.
    const auto colour = std::find_if(second, calls.end(), [](const std::string& call) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The fourth value is left open because it fades.
        return call.rfind("SetColour(1,1,1,", 0) == 0;
    });
    EXPECT_NE(colour, calls.end());
    // The matrix must be restored at the end, or the moves would shift whatever is drawn next.
    EXPECT_EQ(calls.back(), "PopMatrix()");
}

TEST_F(EngineStateEnterTextTest, TheCursorFadesOutOnceASecond)
{
    auto cursorAlpha = [&] {
        m_gl->ClearCalls();
        m_entry.DrawCursor();
        const std::vector<std::string> colours = GlCallsOf("SetColour(1,1,1,");
        EXPECT_FALSE(colours.empty());
        // The prefix "SetColour(1,1,1," is 16 characters long, so the rest starts with the alpha,
        // and stof stops at the closing bracket. A failed EXPECT does not end the lambda, hence
        // the -1 for an empty list.
        return colours.empty() ? -1.0f : std::stof(colours[0].substr(16));
    };
    // Wherever the shared brightness stands, it falls by the frame time
    // and starts again at 1 once it would go below 0.
    Step(0.04);
    float last = cursorAlpha();
    int restarts = 0;
    for (int i = 0; i < 60; ++i) {
        Step(0.04);
        const float alpha = cursorAlpha();
        // The brightness only falls between restarts, so any rise must be a restart, and that has
        // to land on exactly 1.
        if (alpha > last) {
            EXPECT_FLOAT_EQ(alpha, 1.0f);
            ++restarts;
        } else {
            EXPECT_NEAR(last - alpha, 0.04f, 1e-4);
        }
        last = alpha;
    }
    // 2.4 seconds: two or three restarts.
    EXPECT_GE(restarts, 2);
    // Falling from 1 by 0.04 a frame takes about 25 frames, so 60 frames hold two restarts, or
    // three when the first comes within the first few frames.
    EXPECT_LE(restarts, 3);
}

// Writes its hooks into the renderer's log, among the drawing calls.
class RecordedStyle : public ScreenStyle {
public:
    explicit RecordedStyle(TovuGLRecorder& gl) : m_gl(gl) {}
    void DrawBg() override { m_gl.Calls().push_back("style DrawBg"); }
    void DrawFg() override { m_gl.Calls().push_back("style DrawFg"); }
    void Draw2dBg() override { m_gl.Calls().push_back("style Draw2dBg"); }
    void Draw2dFg() override { m_gl.Calls().push_back("style Draw2dFg"); }

private:
    // Not owned: the recorder has to outlive the style, which SetScreenStyle receives in a shared
    // pointer.
    TovuGLRecorder& m_gl;
};

// Adds the timeout hook to the counted ones, to show whether drawing uses up the time limit.
class TimedEntry : public CountingEntry {
public:
    void OnTimeout() override { ++timeouts; }
    int timeouts = 0;
};

TEST_F(EngineStateEnterTextTest, DrawingShowsTheStyleAroundTheTextAndCountsNoTime)
{
    SetScreenStyle(SharedPtr<ScreenStyle>(new RecordedStyle(*m_gl)));
    Give(Keys("ab"));
    m_gl->ClearCalls();
    m_entry.Draw();
    std::vector<std::string> calls = GlCalls();
    // Four calls are the least that keep the first two and the last two checked below apart and in
    // range.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "style DrawBg");
    EXPECT_EQ(calls[1], "PushMatrix()");
    EXPECT_EQ(calls[calls.size() - 2], "PopMatrix()");
    EXPECT_EQ(calls.back(), "style DrawFg");
    m_gl->ClearCalls();
    m_entry.Draw2d();
    EXPECT_EQ(GlCalls(), (std::vector<std::string>{"style Draw2dBg", "style Draw2dFg"}));

    TimedEntry timed;
    ASSERT_TRUE(timed.Load());
    // Ten frames of 0.04 are 0.4 seconds, four times this limit, so a timeout would show if Draw
    // counted the time.
    timed.SetTimeLimit(0.1f);
    timed.SetActive(true);
    for (int i = 0; i < 10; ++i) {
        Step(0.04);
        timed.Draw();
    }
    EXPECT_EQ(timed.timeouts, 0);
}

// One setting and a value with which Load has to fail.
struct LoadCase {
    const char* name;
    const char* key;
    const char* value;
    // An empty string means nothing may be printed; null means there must be some message,
    // whatever its words.
    const char* printed;
};

TEST_F(EngineStateEnterTextTest, LoadFailsWithoutAMaximumBackgroundOrCursor)
{
    const LoadCase kCases[] = {
        {"no maximum", "enter-text-max", "0", ""},
        {"no background", "file_bg", "missing.bmp", nullptr},
        {"no cursor", "cursor_solid", "missing.comp", nullptr},
    };
    for (const LoadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // All three settings are made good first, so each case spoils just one and the bad value
        // of the case before does not linger.
        m_engine->SetConfigValue("enter-text-max", "8");
        m_engine->SetConfigValue("file_bg", "wh8.bmp");
        m_engine->SetConfigValue("cursor_solid", "cursor.comp");
        m_engine->SetConfigValue(c.key, c.value);
        CountingEntry entry;
        // Starts as true, so the check below passes only if Load itself reports the failure.
        bool isLoaded = true;
        const std::string printed = Printed([&] { isLoaded = entry.Load(); });
        EXPECT_FALSE(isLoaded);
        if (c.printed)
            EXPECT_EQ(printed, c.printed);
        else
            EXPECT_NE(printed, "");
    }
    // The built-in maximum is 9: names reach 10 characters.
    SetGameConfigDefaults();
    CountingEntry entry;
    ASSERT_TRUE(entry.Load());
    EXPECT_EQ(entry.GetMaxLength(), 9);
}

TEST_F(EngineStateEnterTextTest, TypedCapitalsFindTheirLettersAmongPlainFilesToo)
{
    // The generated scenery and pictures as loose files, the archive shut.
    TestTempDir plain;
    // Both folders are copied into one, as only one root is set below. copy_file throws when the
    // target exists, so the two may not share a file name.
    for (const char* folder : {"/gen/scene", "/gen/data"}) {
        for (const auto& entry : std::filesystem::directory_iterator(DemoBuildDir() + folder))
            std::filesystem::copy_file(entry.path(), plain.Path() + entry.path().filename().string());
    }
    // Letters cached from the archive would hide whether the loose files are found.
    ClearSceneCaches();
    FileImplGlue::OpenGlueFile("no-such-archive.glue");
    File::SetRoot(plain.Path(), "/");
    // Guards the premise: there is no file under the capital's own name, so "A" has to be found in
    // another way.
    ASSERT_FALSE(std::filesystem::exists(plain.Path() + "_A_.comp"));

    CountingEntry entry;
    ASSERT_TRUE(entry.Load());
    entry.SetActive(true);
    const std::string printed = Printed([&] {
        for (char key : std::string("AbC"))
            entry.OnKey(key, true);
    });
    EXPECT_EQ(printed, "");
    // GetTextComposite returns a more general type; the cast gives null if the object is not a
    // SolidComposite, which the next line checks.
    const SolidComposite* letters = dynamic_cast<SolidComposite*>(entry.GetTextComposite());
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->GetNumComponents(), 3);
    // Three letters at 0.9 each.
    EXPECT_NEAR(entry.GetTotalWidth(), 2.7f, 1e-5);
    // Later tests must not be served solids cached from this folder.
    ClearSceneCaches();
}

}
}
