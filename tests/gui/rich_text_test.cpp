/*
 * Checks how a rich text lays out, scrolls and draws its lines, and how its tool-tip kind fades
 * and sizes its middle sprite. Each test loads a splash layer holding one control named "r",
 * changes it directly or runs scripted frames, then reads its fields or probes drawn pixels. The
 * expected numbers rest on the main font, whose lines are 8 high and whose A is 4 wide; SetUp
 * chooses it before any control is loaded.
 */
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "gui/gui_manager.h"
#include "gui/rich_text.h"
#include "gui_fixture.h"

namespace {

using Lines = std::vector<std::wstring>;

class RichTextTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainFont();
    }
    // A rich text of the given size at (10, 10).
    template <class T = CRichText>
    T* LoadRich(int w, int h, const std::string& keys = "", const char* type = "RichText") {
        EXPECT_TRUE(LoadSplash(GuiFile(std::string("<ctrl><type>") + type +
                                       R"(</type><name>r</name><pos x="10" y="10"/><width>)" + std::to_string(w) +
                                       "</width><height>" + std::to_string(h) +
                                       "</height><font_name>fnt</font_name>" + keys + "</ctrl>")));
        // Null when the loaded control is not a T, so T and the type name have to be chosen
        // together.
        return dynamic_cast<T*>(g_guiManager.FindGui(3, "r"));
    }
    // "A@A@..." of n lines.
    static std::wstring LinesOfA(int n) {
        std::wstring text = L"A";
        // Starts at 1 because the first line is already there: n = 3 gives "A@A@A", and n = 0
        // would still give one line.
        for (int i = 1; i < n; ++i) {
            text += L"@A";
        }
        return text;
    }
};

TEST_F(RichTextTest, WordsWrapInsideTheRectangleAndAtEachAt) {
    // "AA " is 10 wide, "AA BB " 22.
    const struct {
        int width;
        const wchar_t* text;
        Lines lines;
    } cases[] = {
        {40, L"AA BB@CC", {L"AA BB ", L"CC "}},
        {40, L"AA BB@", {L"AA BB ", L""}},
        {15, L"AA BB", {L"AA ", L"BB "}},
        {10, L"AA  BBBBB A", {L"AA BBBBB ", L"A "}},  // too wide for any line: stays
        {20, L"ABABABAB A", {L"ABABABAB ", L"A "}},
        {20, L"", {}},
    };
    CRichText* rich = LoadRich(20, 80);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width);
        // The width has to be set first, since SetText lays the lines out for it: "AA BB" stays
        // whole at 40 but splits at 15.
        rich->frame_rect.w = c.width;
        rich->SetText(c.text);
        EXPECT_EQ(rich->layout_lines, c.lines);
    }
    EXPECT_FALSE(rich->HitTest({12.0f, 12.0f})) << "a rich text never takes the mouse";
}

TEST_F(RichTextTest, ScrollStaysWithinTheLines) {
    CRichText* rich = LoadRich(20, 35);  // room for 4 lines of 8
    rich->SetText(LinesOfA(10));
    EXPECT_EQ(rich->GetTextHeight(), 80.0f);
    rich->Scroll(-1);
    EXPECT_EQ(rich->scroll, 0);
    // With 10 lines and room for 4 the largest scroll is 6; a step of 7 is not shortened to fit.
    rich->Scroll(7);
    EXPECT_EQ(rich->scroll, 0) << "a step past the last page is refused whole";
    // Six single steps reach the limit of 6, and the seventh changes nothing.
    for (int i = 0; i < 7; ++i) {
        rich->Scroll(1);
    }
    EXPECT_EQ(rich->scroll, 6);
    rich->SetText(LinesOfA(5));
    EXPECT_EQ(rich->scroll, 1) << "a shorter text keeps the scroll within its lines";
    rich->SetColor(0xFFFF0000);
    Draw([] { g_guiManager.RenderLayer(); });
    // Four lines of 8 from row 10 end at row 41, so row 42 must stay empty.
    ExpectProbes({{11, 10, 0xFFFF0000}, {11, 41, 0xFFFF0000}, {11, 42, kBackground}});  // lines 1 to 4 of 5
}

class WheelTest : public RichTextTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "2 wheel -2\n3 wheel -5\n4 wheel 2\n"; }
};

TEST_F(WheelTest, TheWheelScrollsEveryRichText) {
    CRichText* rich = LoadRich(20, 35);
    rich->SetText(LinesOfA(10));
    std::vector<int> scrolls;
    for (int i = 0; i < 4; ++i) {
        LayerFrames(1);
        scrolls.push_back(rich->scroll);
    }
    // Wheel -2 scrolls down by 2; -5 would lead to 7, past the limit of 6, and is refused; +2
    // returns to 0.
    EXPECT_EQ(scrolls, (std::vector<int>{0, 2, 2, 0}));
}

TEST_F(RichTextTest, AToolTipTextFadesInAt800ASecond) {
    auto* tip = LoadRich<CToolTipText>(40, 10, "", "ToolTipText");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->fade_alpha, 0.0f);
    // A frame is 1/16 s and adds 50: five frames give 250, and the sixth stops at 255 instead of
    // 300.
    LayerFrames(5);
    EXPECT_LT(tip->fade_alpha, 255.0f);
    LayerFrames(1);
    EXPECT_EQ(tip->fade_alpha, 255.0f);
    tip->FadeOut();
    LayerFrames(6);
    EXPECT_EQ(tip->fade_alpha, 0.0f);
}

TEST_F(RichTextTest, AToolTipTextsMiddleIsAsWideAsItsText) {
    const struct {
        const char* text;
        int middle;
    } cases[] = {{"AAAA", 13}, {"A", 1}};  // 16 - 4 + 1; narrower than cut_max: 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* tip = LoadRich<CToolTipText>(
            40, 10,
            std::string("<cut_max>4</cut_max><default_text>") + c.text +
                "</default_text><sprites><spt>red</spt><spt>blue</spt><spt>red</spt></sprites>",
            "ToolTipText");
        Draw([&] { tip->Render(); });
        // Index 1 is the middle one of the three sprites listed; its width is read after a draw.
        EXPECT_EQ(tip->animations[1].frames[0].sprite->GetWidth(), static_cast<float>(c.middle));
    }
}

}  // namespace
