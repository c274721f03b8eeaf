/*
 * Checks a text field's editing: starting on a press, typing and moving the caret, and ending by
 * Enter, Escape or a press outside. While the field is edited, its text holds the caret as a real
 * "|" character and the caret member holds its index, so the two have to agree after each step.
 * Most tests play a keyboard and mouse script frame by frame; the last one calls the field's
 * methods directly.
 */
#include <string>
#include <vector>

#include "gui/edit_field.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui_fixture.h"

namespace {

using Fired = std::vector<std::pair<std::string, int>>;

// An edit field of 60 by 10 at (10, 10) that starts editing on a press.
class EditFieldTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainFont();
    }
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. The font
    // has to be set up before the field that names it is loaded, which SetUp sees to.
    CEditField* LoadField(const std::string& keys) {
        EXPECT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Edit</type><name>e</name><pos x="10" y="10"/>
            <width>60</width><height>10</height><font_name>fnt</font_name><auto_edit>1</auto_edit>)" +
                                       keys + "</ctrl>")));
        auto* field = dynamic_cast<CEditField*>(g_guiManager.FindGui(3, "e"));
        Record(field, {kGuiEditCommit, kGuiEditCancel});
        return field;
    }
};

class TypingTest : public EditFieldTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "2 click 20 15\n"
               "4 type ABxAB\n"   // x is not allowed; the fourth character is one too many
               "10 key BACKSPACE\n"
               "11 key LEFT\n"
               "12 type A\n"
               "13 key HOME\n"
               "14 key DELETE\n"
               "15 key END\n"
               "16 key ENTER\n"
               "18 click 20 15\n"
               "20 type B\n"
               "21 key ESCAPE\n";
    }
};

TEST_F(TypingTest, KeysAndCharactersEditTheTextAroundTheCaret) {
    CEditField* field = LoadField("<available_chars>AB</available_chars><char_count>3</char_count>");
    // The frame counts add up to 2, 9, 10 and so on to 15, one stop after each scripted key.
    // Typing ABxAB gives ABA: x is refused, and the last B would exceed the limit of 3, which does
    // not count the caret.
    const struct {
        int frames;
        const wchar_t* text;
        int caret;
    } steps[] = {
        {2, L"|", 0},       {7, L"ABA|", 3}, {1, L"AB|", 2},  {1, L"A|B", 1}, {1, L"AA|B", 2},
        {1, L"|AAB", 0},    {1, L"|AB", 0},  {1, L"AB|", 2},
    };
    for (const auto& step : steps) {
        LayerFrames(step.frames);
        EXPECT_EQ(field->text, step.text);
        EXPECT_EQ(field->caret, step.caret);
        EXPECT_EQ(field->editing, 1);
        EXPECT_TRUE(field->HasFocus());
    }
    // Frame 16 brings Enter, which takes the caret out of the text, drops the focus and fires the
    // commit.
    LayerFrames(1);
    EXPECT_EQ(field->text, L"AB");
    EXPECT_EQ(field->editing, 0);
    EXPECT_FALSE(field->HasFocus());
    EXPECT_EQ(fired, (Fired{{"e", kGuiEditCommit}}));
    // The second edit starts on frame 18 with the caret at the end, so B makes ABB before Escape
    // on frame 21.
    LayerFrames(5);
    EXPECT_EQ(field->text, L"ABB") << "Escape keeps what was typed";
    EXPECT_EQ(fired, (Fired{{"e", kGuiEditCommit}, {"e", kGuiEditCancel}}));
}

// With no list of allowed characters each typed one is refused, yet the press still starts the
// edit and places the caret.
TEST_F(TypingTest, WithoutAvailableCharsNothingCanBeTyped) {
    CEditField* field = LoadField("");
    LayerFrames(9);
    EXPECT_EQ(field->text, L"|");
    LayerFrames(7);
    EXPECT_EQ(field->text, L"");
    EXPECT_EQ(fired, (Fired{{"e", kGuiEditCommit}})) << "Return still works";
}

class ReadWhileEditingTest : public EditFieldTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "2 click 20 15\n4 type AB\n7 key ENTER\n"; }
};

TEST_F(ReadWhileEditingTest, ReadingTheTextLeavesTheEditAlone) {
    CEditField* field = LoadField("<available_chars>AB</available_chars>");
    LayerFrames(6);
    // The text is returned without its caret. Reading twice shows that the first read did not
    // change the stored text.
    EXPECT_EQ(field->GetText(), L"AB");
    EXPECT_EQ(field->GetText(), L"AB");
    EXPECT_EQ(field->text, L"AB|");
    LayerFrames(1);
    EXPECT_EQ(field->GetText(), L"AB") << "ending the edit removes the caret, not a character";
    EXPECT_EQ(field->text, L"AB");
}

class PressOutsideTest : public EditFieldTest {
protected:
    // The mouse button is never released, so the field sees it held on each frame, first over
    // itself and from frame 4 outside.
    [[nodiscard]] std::string InputScript() const override { return "2 down LBUTTON\n2 move 20 15\n4 move 90 90\n"; }
};

TEST_F(PressOutsideTest, HoldingTheButtonStartsOnceAndCommitsOnce) {
    // The default text appears although no characters are allowed; that list limits typing, not
    // this key.
    CEditField* field = LoadField("<default_text>AB</default_text>");
    LayerFrames(3);
    EXPECT_EQ(field->text, L"AB|") << "held over the field: one caret";
    LayerFrames(4);
    EXPECT_EQ(field->text, L"AB");
    EXPECT_EQ(fired, (Fired{{"e", kGuiEditCommit}}));
}

TEST_F(EditFieldTest, PlaceCaretAppendsTheCaret) {
    CEditField* field = LoadField("");
    field->PlaceCaret();
    EXPECT_EQ(field->text, L"|");
    EXPECT_EQ(field->caret, 0);
    // Editing is reset by hand so that the second call starts afresh on the new text.
    field->editing = 0;
    field->text = L"abc";
    field->PlaceCaret();
    EXPECT_EQ(field->text, L"abc|");
    EXPECT_EQ(field->caret, 3);
    // 8 is Backspace and 36 is Home: "abc|" becomes "ab|", then "|ab", and the last Backspace
    // finds nothing before the caret.
    field->OnChar(8);
    field->OnKey(36);
    field->OnChar(8);
    EXPECT_EQ(field->text, L"|ab") << "Backspace at the start changes nothing";
}

}  // namespace
