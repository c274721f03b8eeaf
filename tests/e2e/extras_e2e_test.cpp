// The extras of the sample played headless: on the quay the HUD's column at the top right
// opens the notebook (with the note the quay's letter writes into it), the laboratory, the
// ship's parts and the shop, where the money of two finds pays for a rose; the
// quay done earns an achievement that the main menu's achievements dialog then shows, beside
// the help book's pages and the story pages of its "History", each with its words.
#include <string>
#include <vector>

#include "quay_scripts.h"

namespace {

// The HUD's column (the right menu at (824, 704), the buttons 128 by 32 at x 64 in it).
constexpr Point kShopButton{952, 24};
constexpr Point kLaboratoryButton{952, 60};
constexpr Point kNotebookButton{952, 96};
constexpr Point kShipPartsButton{952, 132};
// The notebook at (40, 92): its close button, and the left page's entry at (40, 80) in it,
// above its words.
constexpr Point kNotebookClose{460, 576};
constexpr Point kNotebookEntry{100, 190};
constexpr uint32_t kNotebookEntryRgb = 0xE8D8A8;
// The words of an empty notebook, across both pages; the right one stays free with the note.
constexpr Point kNoNotes{400, 312};
constexpr Point kNoNotesSize{360, 32};
// The laboratory and the shop over the scene: the close button at the lower right.
constexpr Point kFullDialogClose{920, 672};
// The laboratory's strip at (40, 600), its items from (84, 604) after its left arrow (at (44,
// 612), 32 pixels square): the flask, then the crystal; a picked one shows its price beside the
// buy button.
constexpr Point kLaboratoryFlask{108, 628};
constexpr Point kLaboratoryCrystal{172, 628};
constexpr Point kLaboratoryPrice{800, 600};
constexpr Point kLaboratoryLeftArrow{44, 612};
constexpr Point kLaboratoryBuy{724, 616};
// The strip's first slot, where the bought crystal (a violet disc) goes.
constexpr Point kStripCorner{256, 712};
bool Violet(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0xA0 && ((rgb >> 8) & 0xFF) < 0xA0 && (rgb & 0xFF) > 0xE0;
}
// The tan of the strip's arrows, and the dark ink of the arrow drawn on them.
bool Tan(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0xB0 && ((rgb >> 8) & 0xFF) > 0x98 && (rgb & 0xFF) > 0x70 && (rgb & 0xFF) < 0xA0;
}
bool ArrowInk(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0x50 && ((rgb >> 8) & 0xFF) < 0x50 && (rgb & 0xFF) < 0x60;
}
// The ship's parts at (312, 232): its close button.
constexpr Point kShipPartsClose{592, 432};
// The shop: the rose of the open category, the lawn and the question's OK.
constexpr Point kShopRose{60, 130};
constexpr Point kShopLawn{600, 400};
constexpr Point kQuestionOk{432, 464};

constexpr int kFindGap = 60;
constexpr int kDialogOpens = 60;

class QuayRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    // The place of an object of the quay: its pictures are centred on it.
    [[nodiscard]] Point Placed(const std::string& name) const {
        return ReadPoint(Between(Read("Subs/sub0/game1.xml"), "<name>" + name + "</name>", "</position>"));
    }
    // The quay shown, then the tutorial's rope and bottle found.
    [[nodiscard]] std::string TutorialDone() const {
        return ToScene() + Tap(kFindGap, Placed("quay_rope")) + Tap(kFindGap, Placed("quay_bottle"));
    }
};

// From the quay to the notebook, empty and saying so, then with the letter's note, the
// laboratory's crystal, which goes to the strip, the ship's parts and the shop's rose; the shop closed leads back to the quay,
// and the player's progress keeps the rose.
TEST_F(QuayRunTest, TheHudColumnOpensTheNotebookLaboratoryShipPartsAndShop) {
    std::string script = TutorialDone() + Tap(120, kNotebookButton);
    const int emptyNotebookShown = LastFrame(script) + kDialogOpens;
    script += Tap(kDialogOpens, kNotebookClose) + Tap(kDialogOpens, Placed("letter"));
    script += Tap(120, kNotebookButton);
    const int notebookShown = LastFrame(script) + kDialogOpens;
    script += Tap(kDialogOpens, kNotebookClose) + Tap(kDialogOpens, kLaboratoryButton);
    const int laboratoryShown = LastFrame(script) + kDialogOpens - 10;
    script += Tap(kDialogOpens, kLaboratoryCrystal);
    const int crystalPicked = LastFrame(script) + 20;
    script += Tap(kDialogOpens, kLaboratoryBuy) + Tap(kDialogOpens, kLaboratoryFlask);
    const int flaskPicked = LastFrame(script) + 20;
    script += Tap(kDialogOpens, kFullDialogClose);
    const int laboratoryClosed = LastFrame(script) + kDialogOpens - 10;
    script += Tap(kDialogOpens, kShipPartsButton);
    const int shipPartsShown = LastFrame(script) + kDialogOpens;
    script += Tap(kDialogOpens, kShipPartsClose) + Tap(kDialogOpens, kShopButton);
    script += Move(kDialogOpens, kShopRose) + "+4 down LBUTTON\n" + Move(6, {200, 130}) + Move(6, kShopLawn) +
              Move(6, {kShopLawn.x + 10, kShopLawn.y + 10}) + "+6 up LBUTTON\n";
    const int questionShown = LastFrame(script) + 30;
    script += Tap(40, kQuestionOk);
    const int roseBought = LastFrame(script) + 30;
    script += Tap(30, kFullDialogClose);
    const int shopClosed = LastFrame(script) + 90;
    const int frames = shopClosed + 1;
    const RunResult run = Run(frames,
                              {emptyNotebookShown, notebookShown, laboratoryShown, crystalPicked, flaskPicked,
                               laboratoryClosed, shipPartsShown,
                               questionShown,
                               roseBought, shopClosed},
                              script);
    ExpectExit(run, kTutorialLines);

    const Snapshot empty(SnapshotPath(emptyNotebookShown));
    ASSERT_TRUE(empty.Loaded());
    EXPECT_GT(empty.LightPixels(kNoNotes, kNoNotesSize), 50) << "the empty notebook's words";

    const Snapshot notebook(SnapshotPath(notebookShown));
    ASSERT_TRUE(notebook.Loaded());
    EXPECT_TRUE(notebook.Near(kNotebookEntry.x, kNotebookEntry.y, kNotebookEntryRgb))
        << "the letter's note " << std::hex << notebook.Rgb(kNotebookEntry.x, kNotebookEntry.y);
    EXPECT_LT(notebook.LightPixels(kNoNotes, kNoNotesSize), 10)
        << "no empty notebook's words beside the note";
    // Each dialog covers the quay's dark-blue water at the top with a picture of its own.
    const Snapshot laboratory(SnapshotPath(laboratoryShown));
    const Snapshot shipParts(SnapshotPath(shipPartsShown));
    const Snapshot shop(SnapshotPath(roseBought));
    ASSERT_TRUE(laboratory.Loaded() && shipParts.Loaded() && shop.Loaded());
    EXPECT_TRUE(laboratory.Near(512, 300, 0x2A2335)) << "the laboratory " << std::hex << laboratory.Rgb(512, 300);
    // The strip's icons carry their names; a picked one shows its price, the crystal's picked by
    // a click in its middle. The strip's arrows are tan discs with an arrow drawn on each.
    const Snapshot crystal(SnapshotPath(crystalPicked));
    const Snapshot flask(SnapshotPath(flaskPicked));
    ASSERT_TRUE(crystal.Loaded() && flask.Loaded());
    EXPECT_GT(laboratory.LightPixels({84, 604}, {180, 48}), 40) << "the items' names";
    EXPECT_EQ(laboratory.LightPixels(kLaboratoryPrice, {80, 32}), 0) << "no price before a pick";
    EXPECT_GT(crystal.LightPixels(kLaboratoryPrice, {80, 32}), 20) << "the crystal's price";
    EXPECT_GT(flask.LightPixels(kLaboratoryPrice, {80, 32}), 20) << "the flask's price";
    EXPECT_GT(laboratory.PixelsWhere(kLaboratoryLeftArrow, {32, 32}, Tan), 200) << "the left arrow's disc";
    EXPECT_GT(laboratory.PixelsWhere({kLaboratoryLeftArrow.x + 6, kLaboratoryLeftArrow.y + 6}, {20, 20}, ArrowInk), 30)
        << "the arrow drawn on it";
    // The crystal, an artefact bought for 30 of the two finds' 130, goes to the quay's strip.
    const Snapshot bought(SnapshotPath(laboratoryClosed));
    ASSERT_TRUE(bought.Loaded());
    EXPECT_GT(bought.PixelsWhere(kStripCorner, {40, 40}, Violet), 100) << "the bought crystal in the strip";
    EXPECT_TRUE(shipParts.Near(512, 300, 0x20293B)) << "the ship's parts " << std::hex << shipParts.Rgb(512, 300);
    EXPECT_TRUE(shop.Near(600, 400, 0x3B632A)) << "the shop's lawn " << std::hex << shop.Rgb(600, 400);
    EXPECT_NE(ReadText(Profiles() / "Anna" / "Anna.save").find("rose"), std::string::npos) << "the shop's rose";

    // The question before buying (at 312, 264) asks in words and says where the bought rose
    // goes; the shop's Close returns to the quay, whose HUD column stands again.
    const Snapshot question(SnapshotPath(questionShown));
    const Snapshot back(SnapshotPath(shopClosed));
    ASSERT_TRUE(question.Loaded() && back.Loaded());
    EXPECT_GT(question.LightPixels({336, 296}, {352, 32}), 100) << "the question";
    EXPECT_GT(question.LightPixels({336, 344}, {352, 64}), 200) << "where the bought item waits";
    EXPECT_GT(back.LightPixels({kShopButton.x - 40, kShopButton.y - 10}, {80, 20}), 20) << "the quay's HUD";
    EXPECT_FALSE(back.Near(600, 400, 0x3B632A)) << "the shop's lawn gone";
}

// The menu's second column: Achievements at (160, 350), History under it, both 128 by 32.
constexpr Point kAchievementsButton{224, 366};
constexpr Point kHistoryButton{224, 416};
// The achievements dialog at (252, 144): its close button; the quay's icon at its place, and
// the tip that pointing at it shows 40 pixels down and right of the pointer (240 by 96).
constexpr Point kAchievementsClose{512, 590};
constexpr Point kQuayIcon{352, 320};
constexpr Point kQuayTip{kQuayIcon.x + 40, kQuayIcon.y + 40};
constexpr Point kQuayTipSize{240, 96};
constexpr Point kBesideTheQuayIcon{600, 250};
// Gold, however far the menu's fade has brightened it, over the dialog's dark blue.
bool Golden(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > (rgb & 0xFF) + 0x60 && ((rgb >> 8) & 0xFF) > (rgb & 0xFF) + 0x40;
}
// The second run's menu asks for no name.
constexpr char kToMenuAgain[] = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
)";
// The menu's Help opens the book over the menu; its close button under the page.
constexpr Point kHelpButton{512, 516};
constexpr Point kHelpClose{512, 560};
// Dark brown ink of the pages' words, where the book's cover and the menu hold none.
int InkPixels(const Snapshot& shot, int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = shot.Rgb(x, y);
            const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            ink += r < 0x70 && g < 0x50 && b < 0x40 && r > b ? 1 : 0;
        }
    }
    return ink;
}
// Every find of the quay vanishes; the quay stays, its walkway open.
constexpr int kFindsVanish = 600;

// Bright letters on the pop-up's line of the description.
int PopUpTextPixels(const Snapshot& shot) {
    int bright = 0;
    for (int y = 370; y < 394; ++y) {
        for (int x = 340; x < 684; ++x) {
            bright += (shot.Rgb(x, y) & 0xFF) > 0xA0 && ((shot.Rgb(x, y) >> 8) & 0xFF) > 0xA0 ? 1 : 0;
        }
    }
    return bright;
}

// The shell, the quay's last find, earns its achievement: its pop-up shows the achievement's
// description until its OK (the walkway's prompt follows).
TEST_F(QuayRunTest, TheQuayDoneEarnsTheAchievementTheMenuShowsBesideTheStoryPages) {
    const std::string found = TutorialDone() + Tap(kFindGap, Placed("quay_shell"));
    const int awarded = LastFrame(found) + kPopUpShown;
    const std::string quay = found + CloseTheQuaysListDialogs();
    const RunResult played = Run(LastFrame(quay) + kFindsVanish, {awarded - 60, awarded}, quay);
    ExpectExit(played, kTutorialLines);
    EXPECT_NE(ReadText(Profiles() / "Anna" / "Anna.save").find("quay_searched"), std::string::npos);
    const Snapshot before(SnapshotPath(awarded - 60));
    const Snapshot award(SnapshotPath(awarded));
    ASSERT_TRUE(before.Loaded() && award.Loaded());
    EXPECT_EQ(PopUpTextPixels(before), 0);
    EXPECT_GT(PopUpTextPixels(award), 20) << "the achievement's description in its pop-up";

    // The quay's first game opened the help book's pages: the last one shows with its words.
    std::string menu = std::string(kToMenuAgain) + Tap(140, kHelpButton);
    const int helpShown = LastFrame(menu) + 150;
    menu += Tap(150, kHelpClose) + Tap(120, kAchievementsButton);
    const int achievementsShown = LastFrame(menu) + 150;
    menu += Move(150, kQuayIcon);
    const int tipShown = LastFrame(menu) + 20;
    menu += Move(30, kBesideTheQuayIcon);
    const int tipGone = LastFrame(menu) + 20;
    menu += Tap(30, kAchievementsClose) + Tap(120, kHistoryButton);
    const int storyShown = LastFrame(menu) + 150;
    // A click turns to the second page; only a click on the last one closes the story.
    menu += Tap(150, {512, 600});
    const int secondPage = LastFrame(menu) + 60;
    menu += Tap(60, {512, 600});
    const int storyClosed = LastFrame(menu) + 120;
    const RunResult run =
        Run(storyClosed + 1, {helpShown, achievementsShown, tipShown, tipGone, storyShown, secondPage, storyClosed}, menu);
    ExpectCleanExit(run);
    const Snapshot help(SnapshotPath(helpShown));
    ASSERT_TRUE(help.Loaded());
    EXPECT_GT(InkPixels(help, 252, 184, 772, 524), 400) << "the help page's words";
    const Snapshot achievements(SnapshotPath(achievementsShown));
    ASSERT_TRUE(achievements.Loaded());
    EXPECT_TRUE(Golden(achievements.Rgb(kQuayIcon.x, kQuayIcon.y)))
        << "the quay's icon " << std::hex << achievements.Rgb(kQuayIcon.x, kQuayIcon.y);
    const Snapshot tip(SnapshotPath(tipShown));
    const Snapshot noTip(SnapshotPath(tipGone));
    ASSERT_TRUE(tip.Loaded() && noTip.Loaded());
    EXPECT_GT(tip.LightPixels(kQuayTip, kQuayTipSize), noTip.LightPixels(kQuayTip, kQuayTipSize) + 150)
        << "the tip's title and description, where the dialog shows once the pointer has left the icon";
    // The first story page, warm brown, where the menu's sky is blue.
    const Snapshot story(SnapshotPath(storyShown));
    ASSERT_TRUE(story.Loaded());
    const uint32_t page = story.Rgb(512, 100);
    EXPECT_GT((page >> 16) & 0xFF, (page & 0xFF) + 0x20) << "the story's first page " << std::hex << page;
    EXPECT_GT(InkPixels(story, 0, 0, 1024, 768), 2000) << "the story page's words";
    const Snapshot second(SnapshotPath(secondPage));
    const Snapshot closed(SnapshotPath(storyClosed));
    ASSERT_TRUE(second.Loaded() && closed.Loaded());
    EXPECT_TRUE(second.Near(512, 100, 0xA8C8E8)) << "the second page, pale blue " << std::hex << second.Rgb(512, 100);
    const uint32_t button = closed.Rgb(kHistoryButton.x - 50, kHistoryButton.y);
    EXPECT_TRUE((button & 0xFF) > (button >> 16) + 0x60 && ((button >> 8) & 0xFF) > 0x90)
        << "the menu's blue button again " << std::hex << button;
}

}  // namespace
