// The harbour master's office (game 5) shows the dialogs of the hidden-object screen where a
// player meets them, entered as a new player enters it: over the quay's gangway and through the
// boathouse's door. Its stage plays the opening conversation before the game, and the game's help
// the first time it starts; the notice slides in its description panel, the harbour master
// talks in the object conversation, the captain's portrait brings back his face, the drawer
// answers in the click prompt (stuck before the shell is found, open after), the shell earns
// an achievement whose pop-up comes before the shell's prompt, which stands in the prompt
// dialog until its OK, the game menu opens the options, the HUD's task button slides in the
// first task of the harbour, the cabinet opens its closer look with the pearl to find in it,
// the brass key that the master's talk handed over opens the parcel on the desk, and the last
// find, the signal lamp in it, earns three achievements, whose pop-ups follow one another.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

class OfficeDialogsE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 1; }
    [[nodiscard]] Point Middle(const std::string& type) const {
        return ObjectMiddle(*this, type, "game5.xml");
    }
};

constexpr int kPhrase = 120;

// Near white: the dialogs' words.
bool IsBright(uint32_t rgb) {
    return Red(rgb) > 0xC0 && Green(rgb) > 0xC0 && Blue(rgb) > 0xC0;
}

// Pixels of a box near white.
int BrightPixels(const Snapshot& shot, int left, int top, int width, int height) {
    int bright = 0;
    for (int x = left; x < left + width; ++x) {
        for (int y = top; y < top + height; ++y) {
            const uint32_t rgb = shot.Rgb(x, y);
            bright += IsBright(rgb) ? 1 : 0;
        }
    }
    return bright;
}

// The names a box shows, each read as its letters' bright pixels, column by column: a line of
// text is a band of rows with bright pixels, and a name a run of its bright columns with gaps
// narrower than a name's gap from the next. Two shots show the same name alike wherever it
// stands.
std::vector<std::vector<uint64_t>> ShownNames(const Snapshot& shot, Point at, Point size) {
    constexpr int kGapBetweenNames = 16;
    std::vector<std::vector<uint64_t>> names;
    int top = at.y;
    while (top < at.y + size.y) {
        auto rowBright = [&](int y) {
            for (int x = at.x; x < at.x + size.x; ++x) {
                if (IsBright(shot.Rgb(x, y))) {
                    return true;
                }
            }
            return false;
        };
        while (top < at.y + size.y && !rowBright(top)) {
            ++top;
        }
        int bottom = top;
        while (bottom < at.y + size.y && rowBright(bottom)) {
            ++bottom;
        }
        std::vector<uint64_t> name;
        int gap = kGapBetweenNames;
        for (int x = at.x; x < at.x + size.x; ++x) {
            uint64_t column = 0;
            for (int y = top; y < bottom && y - top < 64; ++y) {
                column |= IsBright(shot.Rgb(x, y)) ? uint64_t{1} << (y - top) : 0;
            }
            gap = column == 0 ? gap + 1 : 0;
            if (column != 0 || (!name.empty() && gap < kGapBetweenNames)) {
                name.push_back(column);
            } else if (!name.empty()) {
                names.push_back(name);
                name.clear();
            }
        }
        if (!name.empty()) {
            names.push_back(name);
        }
        top = bottom;
    }
    return names;
}

// Pixels of a box that differ between two snapshots.
int ChangedPixels(const Snapshot& a, const Snapshot& b, int left, int top, int width, int height) {
    int changed = 0;
    for (int x = left; x < left + width; ++x) {
        for (int y = top; y < top + height; ++y) {
            changed += a.Near(x, y, b.Rgb(x, y)) ? 0 : 1;
        }
    }
    return changed;
}

// Pixels of the 64-pixel box about a point near a colour: an achievement's icon.
int IconPixels(const Snapshot& shot, Point middle, uint32_t rgb) {
    int near = 0;
    for (int x = middle.x - 32; x < middle.x + 32; ++x) {
        for (int y = middle.y - 32; y < middle.y + 32; ++y) {
            near += shot.Near(x, y, rgb) ? 1 : 0;
        }
    }
    return near;
}

// "help_dialog" at (312, 252): its caption's and its text's lines, and its OK.
constexpr int kHelpCaptionTop = 268;
constexpr int kHelpTextTop = 316;
constexpr Point kHelpOk{512, 460};
// "promt_dialog" where the shell's prompt record puts it, (312, 200): its caption's line.
constexpr int kShellPromptTop = 224;
// "promt_dialog1" where the drawer's record puts it, (512, 200): its text's box and its OK.
constexpr int kDrawerTextLeft = 536;
constexpr int kDrawerTextTop = 280;
constexpr Point kDrawerOk{712, 408};
// The game menu's Options, then the options dialog at (312, 264): its title and its Cancel.
constexpr Point kMenuOptions{512, 356};
constexpr int kOptionsTitleTop = 272;
constexpr Point kOptionsCancel{592, 472};
// The options' Difficulty (216, 158 within them) opens the casual-or-expert question in the
// options' place: its question's line and its Casual (56, 184).
constexpr Point kOptionsDifficulty{592, 436};
constexpr Point kOfferQuestion{332, 320};
constexpr Point kOfferCasual{432, 464};
// The HUD's task button, and a point of the task panel's back where it stops.
constexpr Point kTaskButton{952, 208};
constexpr Point kTaskBack{720, 28};
// The achievements' pop-ups at (312, 232): their description's line and their OK; the icons
// at their places in the row above the line (Data/Scripts/Game/Achievements.xml).
constexpr int kAwardTextTop = 368;
constexpr Point kAwardOk{512, 440};
struct Icon {
    Point middle;
    uint32_t rgb;
};
constexpr Icon kShellIcon{{432, 320}, 0xF0D0C0};
// The list's end earns these; each pop-up shows over the one before it.
constexpr Icon kListEndIcons[] = {{{672, 320}, 0xFF9040}, {{592, 320}, 0xA0E070}, {{512, 320}, 0x70C8FF}};
// The cabinet's closer look at the block's place (312, 240), 400 by 240: its title's line, a
// point of its picture, the pearl at (200, 112) within it, and Close at (136, 196).
constexpr Point kLook{312, 240};
constexpr Point kLookPicture{360, 420};
constexpr Point kPearl{kLook.x + 200, kLook.y + 112};
constexpr Point kLookClose{kLook.x + 200, kLook.y + 212};
constexpr uint32_t kLookBack = 0x4A3020;
// The search list's names, right of the strip and left of the hint button; the list's order is
// drawn at random, so the pearl's name may stand in either column.
constexpr Point kListNames{496, 704};
constexpr Point kListSize{352, 64};

// Points around the help dialog where the boathouse, the room the door leads from, has
// objects (the safe, the jetty, the master's door, the green box, the gears) and the office
// only its picture.
constexpr Point kAroundHelp[] = {{74, 144}, {107, 340}, {783, 331}, {963, 320}, {443, 584}};

// The conversation's name and phrase in its panel at the foot of the screen.
constexpr Point kPhraseText{96, 616};

// The harbour master's portrait (a violet panel at (96, 224), 256 by 384) over the
// conversation's quay, whose blues have little red.
bool ShowsTheMaster(const Snapshot& shot) {
    const uint32_t rgb = shot.Rgb(224, 400);
    return Blue(rgb) > Green(rgb) + 0x30 && Red(rgb) > 0x50;
}

// With "cheats_on" the close key E ends the opening conversation at once, and the skip key F5
// ends it as its last phrase would: either way the game's help comes up in its place. One run
// a key: the first run's progress would pass the conversation by.
class OfficeDebugKeyTest : public OfficeDialogsE2eTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OfficeDebugKeyTest, EndsTheOpeningConversation) {
    switches_ = "cheats_on";
    std::string script = ThroughTheBoathouseDoor(*this, "master_door");
    const int opening = LastFrame(script) + kThroughTheDoor + 60;
    script += std::to_string(opening + 10) + " key " + GetParam() + "\n";
    const int help = opening + 250;
    const RunResult run = Run(help, {opening, help}, script);
    ExpectExit(run, kTutorialLines);
    const Snapshot talk(SnapshotPath(opening));
    const Snapshot after(SnapshotPath(help));
    ASSERT_TRUE(talk.Loaded() && after.Loaded());
    EXPECT_TRUE(ShowsTheMaster(talk)) << "the conversation before the key";
    EXPECT_FALSE(ShowsTheMaster(after)) << "the conversation has ended";
    EXPECT_GT(BrightPixels(after, 336, kHelpCaptionTop, 352, 24), 20) << "the help's caption in its place";
}

INSTANTIATE_TEST_SUITE_P(Keys, OfficeDebugKeyTest, ::testing::Values("E", "F5"));

TEST_F(OfficeDialogsE2eTest, TheOfficeOpensEveryDialogOfItsStagesAndObjects) {
    // The stage's conversation: each click ends a phrase.
    std::string script = ThroughTheBoathouseDoor(*this, "master_door");
    const int opening = LastFrame(script) + kThroughTheDoor + 60;
    int frame = opening;
    for (int phrase = 0; phrase < 3; ++phrase) {
        frame += kPhrase;
        script += std::to_string(frame) + " click 512 300\n";
    }
    frame += 240;
    const auto tap = [&](Point p, int wait) {
        script += std::to_string(frame) + " move " + At(p) + "\n" + std::to_string(frame + 10) + " click " +
                  At(p) + "\n";
        frame += 10 + wait;
        return frame;
    };
    const int help = frame;
    tap(kHelpOk, 60);
    const int notice = tap(Middle("office_notice"), 40);
    // The talk fades in from black first.
    const int talk = tap(Middle("office_keeper"), 150);
    for (int phrase = 0; phrase < 3; ++phrase) {
        frame += kPhrase;
        script += std::to_string(frame) + " click 512 300\n";
    }
    frame += 240;
    const int portrait = tap(Middle("office_portrait"), 60);
    frame += 300;
    const int stuck = tap(Middle("office_drawer"), 60);
    tap(kDrawerOk, 60);
    const int award = tap(Middle("shell"), 120);
    const int prompt = tap(kAwardOk, 120);
    tap({512, 408}, 60);
    const int opened = tap(Middle("office_drawer"), 60);
    tap(kDrawerOk, 60);
    script += std::to_string(frame) + " key ESCAPE\n";
    frame += 60;
    const int options = tap(kMenuOptions, 60);
    const int offer = tap(kOptionsDifficulty, 60);
    const int casual = tap(kOfferCasual, 60);
    tap(kOptionsCancel, 60);
    const int task = tap(kTaskButton, 40);
    // Shot before the pointer comes to the pearl, which it would cover.
    const int look = tap(Middle("office_cabinet"), 60) - 1;
    const int pearlFound = tap(kPearl, 60);
    const int lookClosed = tap(kLookClose, 60);
    // The master's talk gave the brass key: from the strip it opens the parcel on the desk,
    // and the signal lamp in it is the last find.
    tap(Middle("bottle"), 120);
    tap(kFirstStripSlot, 20);
    tap(Middle("master_parcel"), 90);
    std::vector<int> awards = {tap(Middle("signal_lamp"), 120)};
    for (int next = 0; next < 3; ++next) {
        awards.push_back(tap(kAwardOk, 120));
    }
    const int end = awards.back();

    std::vector<int> shots = {opening, help,  notice, talk, portrait, stuck,      award,      prompt,
                              opened,  options, offer, casual, task,    look,     pearlFound, lookClosed};
    shots.insert(shots.end(), awards.begin(), awards.end());
    const RunResult run = Run(end, shots, script);
    std::vector<std::string> lines = kTutorialLines;
    lines.emplace_back("Find game 5: the level is complete");
    ExpectExit(run, lines);

    const Snapshot first(SnapshotPath(opening));
    ASSERT_TRUE(first.Loaded());
    EXPECT_TRUE(ShowsTheMaster(first)) << "the opening conversation " << std::hex << first.Rgb(224, 400);
    EXPECT_GT(BrightPixels(first, kPhraseText.x, kPhraseText.y, 500, 60), 20) << "the speaker and the phrase";

    const Snapshot helped(SnapshotPath(help));
    ASSERT_TRUE(helped.Loaded());
    EXPECT_GT(BrightPixels(helped, 336, kHelpCaptionTop, 352, 24), 20) << "the help's caption";
    EXPECT_GT(BrightPixels(helped, 336, kHelpTextTop, 352, 24), 20) << "the help's text";

    // The help shows over the office's picture as play shows it, not over the boathouse's
    // objects on black (the picture of the game left, kept until play).
    const Snapshot panel(SnapshotPath(notice));
    ASSERT_TRUE(panel.Loaded());
    for (const Point& at : kAroundHelp) {
        SCOPED_TRACE(At(at));
        EXPECT_FALSE(helped.Near(at.x, at.y, 0x000000)) << "black " << std::hex << helped.Rgb(at.x, at.y);
        EXPECT_TRUE(helped.Near(at.x, at.y, panel.Rgb(at.x, at.y)))
            << "the office's picture " << std::hex << panel.Rgb(at.x, at.y) << ", not " << helped.Rgb(at.x, at.y);
    }
    EXPECT_TRUE(panel.Near(720, 28, 0x3A2E1C)) << "the notice's panel " << std::hex << panel.Rgb(720, 28);
    EXPECT_GT(BrightPixels(panel, 292, 32, 440, 40), 20) << "the notice's words";

    const Snapshot talking(SnapshotPath(talk));
    ASSERT_TRUE(talking.Loaded());
    EXPECT_TRUE(ShowsTheMaster(talking)) << "the harbour master's talk " << std::hex << talking.Rgb(224, 400);
    EXPECT_GT(BrightPixels(talking, kPhraseText.x, kPhraseText.y, 500, 60), 20) << "the talk's words";

    const Snapshot face(SnapshotPath(portrait));
    ASSERT_TRUE(face.Loaded());
    EXPECT_TRUE(face.Near(40, 40, 0x000000)) << "the black around the face " << std::hex << face.Rgb(40, 40);
    const uint32_t photo = face.Rgb(512, 384);
    EXPECT_TRUE(Red(photo) > Blue(photo) + 40 && Green(photo) > Blue(photo))
        << "the face " << std::hex << photo;

    const Snapshot awarded(SnapshotPath(award));
    ASSERT_TRUE(awarded.Loaded());
    EXPECT_GT(BrightPixels(awarded, 336, kAwardTextTop, 352, 24), 20) << "the first shell's achievement";
    EXPECT_GT(IconPixels(awarded, kShellIcon.middle, kShellIcon.rgb), 200) << "its icon in the pop-up";

    const Snapshot asked(SnapshotPath(prompt));
    ASSERT_TRUE(asked.Loaded());
    EXPECT_FALSE(asked.Near(512, 300, first.Rgb(512, 300))) << "the prompt's dialog";
    EXPECT_GT(BrightPixels(asked, 336, kShellPromptTop, 352, 24), 20) << "the prompt's caption";
    EXPECT_GT(BrightPixels(asked, 336, kShellPromptTop + 56, 352, 24), 20) << "the prompt's text";
    EXPECT_GT(BrightPixels(asked, 336, kShellPromptTop + 80, 352, 24), 20) << "its words broken onto a second line";
    EXPECT_EQ(BrightPixels(asked, 712, kShellPromptTop + 56, 60, 48), 0) << "no word right of the dialog's edge";

    const Snapshot drawerStuck(SnapshotPath(stuck));
    const Snapshot drawerOpen(SnapshotPath(opened));
    ASSERT_TRUE(drawerStuck.Loaded() && drawerOpen.Loaded());
    EXPECT_GT(BrightPixels(drawerStuck, kDrawerTextLeft, kDrawerTextTop, 352, 28), 20)
        << "the stuck drawer's words";
    EXPECT_GT(BrightPixels(drawerOpen, kDrawerTextLeft, kDrawerTextTop, 352, 28), 20)
        << "the open drawer's words";
    EXPECT_GT(ChangedPixels(drawerStuck, drawerOpen, kDrawerTextLeft, kDrawerTextTop, 352, 28), 40)
        << "the drawer says something else once the shell is found";

    const Snapshot optionsShown(SnapshotPath(options));
    ASSERT_TRUE(optionsShown.Loaded());
    EXPECT_GT(BrightPixels(optionsShown, 312, kOptionsTitleTop, 400, 28), 20) << "the options' title";
    const Snapshot offerShown(SnapshotPath(offer));
    const Snapshot casualChosen(SnapshotPath(casual));
    ASSERT_TRUE(offerShown.Loaded() && casualChosen.Loaded());
    EXPECT_GT(ChangedPixels(optionsShown, offerShown, kOfferQuestion.x, kOfferQuestion.y, 360, 32), 40)
        << "the difficulty's question over the options";
    EXPECT_GT(ChangedPixels(offerShown, casualChosen, kOfferQuestion.x, kOfferQuestion.y, 360, 32), 40)
        << "casual answers it";
    EXPECT_GT(BrightPixels(casualChosen, 312, kOptionsTitleTop, 400, 28), 20) << "the options again";

    const Snapshot tasked(SnapshotPath(task));
    ASSERT_TRUE(tasked.Loaded());
    EXPECT_TRUE(tasked.Near(kTaskBack.x, kTaskBack.y, 0x1C2E3A))
        << "the task's panel " << std::hex << tasked.Rgb(kTaskBack.x, kTaskBack.y);
    EXPECT_GT(BrightPixels(tasked, 292, 36, 440, 40), 20) << "the task's name";

    const Snapshot looking(SnapshotPath(look));
    const Snapshot found(SnapshotPath(pearlFound));
    const Snapshot closed(SnapshotPath(lookClosed));
    ASSERT_TRUE(looking.Loaded() && found.Loaded() && closed.Loaded());
    EXPECT_TRUE(looking.Near(kLookPicture.x, kLookPicture.y, kLookBack))
        << "the cabinet's inside " << std::hex << looking.Rgb(kLookPicture.x, kLookPicture.y);
    EXPECT_GT(BrightPixels(looking, kLook.x + 24, kLook.y + 16, 352, 24), 20) << "the closer look's title";
    EXPECT_GT(BrightPixels(looking, kPearl.x - 8, kPearl.y - 8, 16, 16), 200) << "the pearl in the cabinet";
    EXPECT_GT(BrightPixels(looking, kLookClose.x - 40, kLookClose.y - 10, 80, 20), 20) << "Close";
    EXPECT_EQ(BrightPixels(closed, kPearl.x - 8, kPearl.y - 8, 16, 16), 0)
        << "the look has closed with its pearl";
    EXPECT_TRUE(found.Near(kLookPicture.x, kLookPicture.y, kLookBack))
        << "the look stays open after the find";
    // The list names the pearl, the bottle and the signal lamp in an order drawn at random; the
    // pearl's is the shortest name. Found, the pearl's name goes, and each other stays.
    const auto listed = ShownNames(looking, kListNames, kListSize);
    const auto left = ShownNames(found, kListNames, kListSize);
    ASSERT_EQ(listed.size(), 3u) << "the list asks for the pearl, the bottle and the lamp";
    const auto pearl = std::min_element(listed.begin(), listed.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
    EXPECT_EQ(left.size(), 2u) << "the pearl found leaves the list";
    EXPECT_EQ(std::count(left.begin(), left.end(), *pearl), 0) << "no pearl's name after the find";
    for (const auto& name : listed) {
        if (name != *pearl) {
            EXPECT_EQ(std::count(left.begin(), left.end(), name), 1) << "a name still to find stays listed";
        }
    }
    EXPECT_FALSE(closed.Near(kLookPicture.x, kLookPicture.y, kLookBack)) << "Close closes the look";

    // One pop-up after another, each with words of its own, and none once the last OK is in.
    for (size_t shown = 0; shown + 1 < awards.size(); ++shown) {
        SCOPED_TRACE(shown);
        const Snapshot popUp(SnapshotPath(awards[shown]));
        const Snapshot next(SnapshotPath(awards[shown + 1]));
        ASSERT_TRUE(popUp.Loaded() && next.Loaded());
        EXPECT_GT(BrightPixels(popUp, 336, kAwardTextTop, 352, 24), 20) << "the achievement's description";
        EXPECT_GT(ChangedPixels(popUp, next, 336, kAwardTextTop, 352, 24), 40) << "the next pop-up's words";
        const Icon& icon = kListEndIcons[shown];
        EXPECT_GT(IconPixels(popUp, icon.middle, icon.rgb), 200) << "the achievement's icon";
    }
    const Snapshot last(SnapshotPath(end));
    ASSERT_TRUE(last.Loaded());
    EXPECT_EQ(BrightPixels(last, 336, kAwardTextTop, 352, 24), 0) << "every pop-up closed";
}

}  // namespace
