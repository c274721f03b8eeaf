// The painting game on the "cell" picture of the word-game screen (32 pixels square, opaque
// on its left half, hot spot at its corner); the field at (100, 100), parts 64 pixels apart,
// and the screen's palette "main_palette" whose selection the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_manager.h"
#include "gui/palette.h"
#include "minigames/press_games/palette_flower.h"
#include "scenes/location_state.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

// SetUp stores this text as the hiding screen's main.xml and then loads layer 2. The control's
// type and name both matter: the lookup by "main_palette" is cast to CXPalette, and SetUp stops if
// the cast gives null.
constexpr char kLayer[] = R"(<gui name="hud"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>BackGround</type><name>right_menu</name><pos x="900" y="0"/><width>124</width><height>100</height>
      <ext_path>t/menu.xml</ext_path><sprites><spt>blue</spt></sprites></ctrl>
    <ctrl><type>Palette</type><name>main_palette</name><pos x="0" y="0"/><width>16</width><height>16</height></ctrl>
  </ctrls></gui>)";

// Values of a cell's display_mode as the checks below read them: kIdle is an unpainted part of the
// current stage, kLater a part whose stage has not come yet, and kPainted a finished one.
constexpr int kIdle = 0;
constexpr int kLater = 2;
constexpr int kPainted = 3;

// The stage goes into the cell's mutex tag and the paint into its paint tag, so the order of
// stages comes from these numbers.
struct Part {
    int stage;
    int paint;  // the brush is 1 for every part
};

// Lays the parts out in one row: part j sits at x = 64 * j from the field's corner, so part 3 is
// at 192, which is 292 on the screen. A part's place in the list is also its cell index, the
// number that OnCellAction and m_target use. With noDemo false the tag is left out and the game
// demonstrates the stage itself.
std::string FlowerDescription(const std::vector<Part>& parts, bool noDemo = true) {
    std::string list;
    for (size_t j = 0; j < parts.size(); ++j) {
        list += CellText(64.0f * static_cast<float>(j), 0.0f,
                         Tag("mutex", parts[j].stage) + Tag("brush", 1) + Tag("paint", parts[j].paint));
    }
    return FieldWith(list, noDemo ? "<type_no_demo>1</type_no_demo>" : "");
}

// Stage 0: parts 0, 1, 2 in paint 2; stage 1: part 3 in paint 3.
const std::vector<Part> kPicture = {{0, 2}, {0, 2}, {0, 2}, {1, 3}};

// The GUI manager's layer holds the palette, and palette_ only points at it. The palette in turn
// points at brush_ and paint_ while Hold has them in use, so a test that calls Hold must end with
// Hold(0), or the global manager's palette would keep pointers into a destroyed fixture.
class PaletteFlowerTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        Files()["Data/Gui/Hiding/main.xml"] = kLayer;
        g_guiManager.Release();
        // The layer text has to be in Files() before this call, and the palette can be looked up
        // only after it.
        ASSERT_TRUE(g_guiManager.LoadLayer(2));
        palette_ = dynamic_cast<CXPalette*>(g_guiManager.FindGui(2, "main_palette"));
        ASSERT_NE(palette_, nullptr);
        // Matches the brush tag of 1 that FlowerDescription gives every part, so only the paint
        // decides whether a part accepts the palette.
        brush_.type = 1;
    }
    void TearDown() override {
        // The game goes first, while the screen that Own attached it to still stands.
        game_.reset();
        WordGameTest::TearDown();
    }
    // Can be called again within a test to replace the game, as the save tests do. The saved text
    // travels in stateText4 and is read by Activate before Init. The result of Activate is dropped
    // because fresh starts and refused texts pass through here too; m_restored tells whether a
    // text was taken.
    void Start(const std::vector<Part>& parts, const std::string& saved = {}, bool noDemo = true) {
        Describe("TWordsDesc", FlowerDescription(parts, noDemo));
        record_.game_type = 44;
        game_ = std::make_unique<CPaletteFlower>();
        Own(*game_, {});
        TLocationState host;
        host.stateText4 = saved;
        static_cast<void>(game_->Activate(&host, false));
        ASSERT_TRUE(game_->Init());
    }
    // The palette holds brush 1 dipped in the paint; 0 puts it down.
    void Hold(int paint) {
        paint_.type = paint;
        palette_->brush = paint != 0 ? &brush_ : nullptr;
        palette_->paint = paint != 0 ? &paint_ : nullptr;
    }
    // One entry per cell in list order, so position i describes part i.
    std::vector<int> Looks() {
        std::vector<int> looks;
        for (const TSpriteStates& cell : game_->Cells()) {
            looks.push_back(cell.display_mode);
        }
        return looks;
    }

    CXPalette* palette_ = nullptr;
    PaletteElement brush_;
    PaletteElement paint_;
    std::unique_ptr<CPaletteFlower> game_;
};

TEST_F(PaletteFlowerTest, StagesArePaintedInListOrderAndTheLastEndsThePicture) {
    Start(kPicture);
    EXPECT_EQ(Looks(), (std::vector<int>{kIdle, kIdle, kIdle, kLater}));
    EXPECT_EQ(game_->m_target, (std::vector<int>{0, 1, 2}));
    // Two of the three target entries are matched here, so the stage must not move yet.
    for (const int part : {0, 1}) {
        game_->OnCellAction(part);
    }
    EXPECT_EQ(game_->m_stage, 0);
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kPainted, kIdle, kLater}));
    game_->OnCellAction(2);
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kPainted, kPainted, kIdle}));
    // The new target holds cell indices, not paints or stages: the only part of stage 1 is cell 3.
    EXPECT_EQ(game_->m_target, std::vector<int>{3});
    EXPECT_FALSE(game_->m_fieldSolved);
    game_->OnCellAction(3);
    // With stages 0 and 1, the value 2 is one past the last and stands for a finished picture.
    EXPECT_EQ(game_->m_stage, 2);
    EXPECT_TRUE(game_->m_fieldSolved);
    Play(*game_, 5);
    EXPECT_EQ(game_->m_stage, 2) << "the picture stays done; no stage beyond it";
    EXPECT_TRUE(game_->m_fieldSolved);
}

TEST_F(PaletteFlowerTest, APartPaintedEarlyStaysAndTheStagesOthersStartAgain) {
    Start(kPicture);
    game_->OnCellAction(0);
    // The target is 0, 1, 2, and part 2 arrives where part 1 is due. It keeps its paint and leaves
    // the target, while part 0, painted in the right order, goes back to idle and the entry is
    // emptied.
    game_->OnCellAction(2);
    EXPECT_EQ(Looks(), (std::vector<int>{kIdle, kIdle, kPainted, kLater}));
    EXPECT_EQ(game_->m_target, (std::vector<int>{0, 1})) << "the early part left the target";
    EXPECT_TRUE(game_->m_input.empty());
    // The shortened target 0, 1 is now enough to end the stage, without touching part 2 again.
    game_->OnCellAction(0);
    game_->OnCellAction(1);
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kPainted, kPainted, kIdle}));
}

// The reset button puts every cell's press state back to idle before the game's reset.
TEST_F(PaletteFlowerTest, TheResetKeepsFinishedStagesPaintedAndStartsTheCurrentOneAgain) {
    Start(kPicture);
    for (const int part : {0, 1, 2}) {
        game_->OnCellAction(part);
    }
    ASSERT_EQ(game_->m_stage, 1);
    // Parts 0 to 2 have to be painted again by the game's own reset, since their display modes
    // were just cleared; stage 1 and its target stay as they were.
    game_->ResetToStart();
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kPainted, kPainted, kIdle})) << "the finished stage shows painted";
    EXPECT_EQ(game_->m_target, std::vector<int>{3});
    game_->OnCellAction(3);
    EXPECT_TRUE(game_->m_fieldSolved);
}

TEST_F(PaletteFlowerTest, SavedStagesComeBackAndTheirStageCanStillBeFinished) {
    Start(kPicture);
    game_->OnCellAction(0);
    const std::string saved = game_->Serialize();
    EXPECT_NE(saved.find("<current>0</current>"), std::string::npos) << saved;

    Start(kPicture, saved);
    EXPECT_TRUE(game_->m_restored);
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kIdle, kIdle, kLater}));
    EXPECT_EQ(game_->m_target, (std::vector<int>{0, 1, 2})) << "a restored painted part stays in the target";
    // The entry starts empty after a restore, so part 1 comes before the expected part 0. The
    // early-part rule applies: part 1 stays painted, the restored part 0 goes idle, and painting 0
    // and then 2 completes the stage.
    game_->OnCellAction(1);
    EXPECT_EQ(Looks(), (std::vector<int>{kIdle, kPainted, kIdle, kLater}));
    game_->OnCellAction(0);
    game_->OnCellAction(2);
    EXPECT_EQ(game_->m_stage, 1);
    game_->OnCellAction(3);
    ASSERT_TRUE(game_->m_fieldSolved);

    // The text is taken from the finished game before Start replaces it.
    Start(kPicture, game_->Serialize());
    EXPECT_EQ(game_->m_stage, 2);
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kPainted, kPainted, kPainted}));
    Play(*game_, 1);
    EXPECT_TRUE(game_->m_fieldSolved) << "a finished picture comes back finished";
}

// A stage past the last has no parts left to paint: the picture is finished.
TEST_F(PaletteFlowerTest, ASavedStagePastTheLastGivesTheFinishedPicture) {
    Start(kPicture, "<Serialize><disabled><int_array><param>3</param></int_array></disabled><current>7</current>"
                    "</Serialize>");
    EXPECT_TRUE(game_->m_restored);
    EXPECT_EQ(game_->m_stage, 7);
    EXPECT_TRUE(game_->m_target.empty());
    // The text lists only part 3 as painted. Parts 0 to 2 show painted because their stage lies
    // below the saved stage 7.
    EXPECT_EQ(Looks(), (std::vector<int>{kPainted, kPainted, kPainted, kPainted}));
    Play(*game_, 1);
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_EQ(game_->m_stage, 7) << "no stage beyond it";
}

// A stage below the first has no parts either, but nothing of the picture is painted there
// and it could never be finished: such a text is refused.
TEST_F(PaletteFlowerTest, SaveTextsOfNoStageAreRefused) {
    // The second text names stage 1, which the picture has, so its root alone is the ground for
    // refusal.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a negative stage", "<Serialize><disabled><int_array/></disabled><current>-1</current></Serialize>"},
        {"another root", "<Other><disabled><int_array/></disabled><current>1</current></Other>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kPicture, c.text);
        EXPECT_FALSE(game_->m_restored);
        EXPECT_EQ(game_->m_stage, 0);
        EXPECT_EQ(game_->m_target, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Looks(), (std::vector<int>{kIdle, kIdle, kIdle, kLater})) << "nothing of the text is painted";
    }
}

TEST_F(PaletteFlowerTest, APaintedPartThePictureLacksIsSkippedAndTheRestRestored) {
    // The picture has parts 0 to 3, so 9 and -2 name nothing. The last text puts the unknown
    // number first, which shows that reading goes on after it.
    for (const char* painted : {"<param>1</param><param>9</param>", "<param>1</param><param>-2</param>",
                                "<param>9</param><param>1</param>"}) {
        SCOPED_TRACE(painted);
        Start(kPicture, std::string("<Serialize><disabled><int_array>") + painted +
                            "</int_array></disabled><current>0</current></Serialize>");
        EXPECT_TRUE(game_->m_restored);
        EXPECT_EQ(Looks(), (std::vector<int>{kIdle, kPainted, kIdle, kLater}));
    }
}

// Part 0 (screen 100..116, 100..132) is pointed at from frame 2 and clicked at frames 6
// and 12; the palette holds the wrong paint for the first click and the right one for the
// second.
class PaletteClickTest : public PaletteFlowerTest {
protected:
    // The point (108, 108) lies 8 pixels inside part 0, on the opaque half of its picture.
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 108 108\n" + ClickAt(6, 108, 108) + ClickAt(12, 108, 108);
    }
};

TEST_F(PaletteClickTest, APartReactsOnlyToTheBrushAndPaintItAsksFor) {
    // One part per stage, so a single accepted click is enough to move m_stage from 0 to 1.
    Start({{0, 2}, {1, 2}});
    Hold(3);
    // Nine frames cover the click at frame 6 but stop short of the one at 12, so the paint can be
    // changed between them.
    Play(*game_, 9);
    EXPECT_EQ(game_->Cells()[0].display_mode, kIdle) << "neither highlighted nor pressed";
    EXPECT_EQ(game_->m_stage, 0);
    Hold(2);
    Play(*game_, 10);
    EXPECT_EQ(game_->m_stage, 1);
    EXPECT_EQ(game_->Cells()[0].display_mode, kPainted);
    Hold(0);
}

TEST_F(PaletteFlowerTest, TheDemonstrationPaintsTheStageLikeThePlayer) {
    Start(kPicture, {}, false);
    // Nothing here calls OnCellAction, so the stage can only advance through the game's own
    // presses.
    Play(*game_, 80);
    EXPECT_EQ(game_->m_stage, 1) << "the demonstrated presses of stage 0 count";
}

}  // namespace
