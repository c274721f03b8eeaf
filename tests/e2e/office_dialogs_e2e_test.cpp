// The harbour office (game 5) shows the dialogs of the hidden-object screen where a player
// meets them: its stage plays the opening conversation before the game, and the game's help
// the first time it starts; the notice slides in its description panel, the harbour master
// talks in the object conversation, the captain's portrait brings back his face, the drawer
// answers in the click prompt (stuck before the shell is found, open after), the shell's
// prompt stands in the prompt dialog until its OK, the game menu opens the options and the
// HUD's task button slides in the first task of the harbour.
#include <string>

#include "boathouse_run.h"
#include "quay_scripts.h"

namespace {

class OfficeDialogsE2eTest : public BoathouseRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 5; }
    [[nodiscard]] Point Middle(const std::string& type) const { return ObjectMiddle(*this, type, "game5.xml"); }
};

constexpr int kPhrase = 120;
int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// Pixels of a box near white: the dialogs' words.
int BrightPixels(const Snapshot& shot, int left, int top, int width, int height) {
    int bright = 0;
    for (int x = left; x < left + width; ++x) {
        for (int y = top; y < top + height; ++y) {
            const uint32_t rgb = shot.Rgb(x, y);
            bright += Red(rgb) > 0xC0 && Green(rgb) > 0xC0 && Blue(rgb) > 0xC0 ? 1 : 0;
        }
    }
    return bright;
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

// "help_dialog" at (312, 252): its caption's and its text's lines, and its OK.
constexpr int kHelpCaptionTop = 268;
constexpr int kHelpTextTop = 316;
constexpr Point kHelpOk{512, 460};
// "promt_dialog1" where the drawer's record puts it, (512, 200): its text's box and its OK.
constexpr int kDrawerTextLeft = 536;
constexpr int kDrawerTextTop = 280;
constexpr Point kDrawerOk{712, 408};
// The game menu's Options, then the options dialog at (312, 264): its title and its Cancel.
constexpr Point kMenuOptions{512, 356};
constexpr int kOptionsTitleTop = 272;
constexpr Point kOptionsCancel{592, 472};
// The HUD's task button, and a point of the task panel's back where it stops.
constexpr Point kTaskButton{952, 208};
constexpr Point kTaskBack{720, 28};

// Anna's portrait (a red panel at (96, 224), 256 by 384) over the conversation's quay.
bool ShowsAnna(const Snapshot& shot) {
    const uint32_t rgb = shot.Rgb(224, 400);
    return Red(rgb) > Blue(rgb) + 40 && Red(rgb) > 0x60;
}

TEST_F(OfficeDialogsE2eTest, TheOfficeOpensEveryDialogOfItsStagesAndObjects) {
    // The stage's conversation: each click ends a phrase.
    std::string script = std::string(kToPlay);
    const int opening = kGameShown + 60;
    int frame = opening;
    for (int phrase = 0; phrase < 3; ++phrase) {
        frame += kPhrase;
        script += std::to_string(frame) + " click 512 300\n";
    }
    frame += 240;
    const auto tap = [&](Point p, int wait) {
        script += std::to_string(frame) + " move " + At(p) + "\n" + std::to_string(frame + 10) + " click " + At(p) + "\n";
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
    const int prompt = tap(Middle("shell"), 120);
    tap({512, 408}, 60);
    const int opened = tap(Middle("office_drawer"), 60);
    tap(kDrawerOk, 60);
    script += std::to_string(frame) + " key ESCAPE\n";
    frame += 60;
    const int options = tap(kMenuOptions, 60);
    tap(kOptionsCancel, 60);
    const int task = tap(kTaskButton, 40);
    const int end = tap(Middle("bottle"), 60);

    const RunResult run =
        Run(end, {opening, help, notice, talk, portrait, stuck, prompt, opened, options, task, end}, script);
    ExpectCleanExit(run);

    const Snapshot first(SnapshotPath(opening));
    ASSERT_TRUE(first.Loaded());
    EXPECT_TRUE(ShowsAnna(first)) << "the opening conversation " << std::hex << first.Rgb(224, 400);

    const Snapshot helped(SnapshotPath(help));
    ASSERT_TRUE(helped.Loaded());
    EXPECT_GT(BrightPixels(helped, 336, kHelpCaptionTop, 352, 24), 20) << "the help's caption";
    EXPECT_GT(BrightPixels(helped, 336, kHelpTextTop, 352, 24), 20) << "the help's text";

    const Snapshot panel(SnapshotPath(notice));
    ASSERT_TRUE(panel.Loaded());
    EXPECT_TRUE(panel.Near(720, 28, 0x3A2E1C)) << "the notice's panel " << std::hex << panel.Rgb(720, 28);

    const Snapshot talking(SnapshotPath(talk));
    ASSERT_TRUE(talking.Loaded());
    EXPECT_TRUE(ShowsAnna(talking)) << "the harbour master's talk " << std::hex << talking.Rgb(224, 400);

    const Snapshot face(SnapshotPath(portrait));
    ASSERT_TRUE(face.Loaded());
    EXPECT_TRUE(face.Near(40, 40, 0x000000)) << "the black around the face " << std::hex << face.Rgb(40, 40);
    const uint32_t photo = face.Rgb(512, 384);
    EXPECT_TRUE(Red(photo) > Blue(photo) + 40 && Green(photo) > Blue(photo)) << "the face " << std::hex << photo;

    const Snapshot asked(SnapshotPath(prompt));
    ASSERT_TRUE(asked.Loaded());
    EXPECT_FALSE(asked.Near(512, 300, first.Rgb(512, 300))) << "the prompt's dialog";

    const Snapshot drawerStuck(SnapshotPath(stuck));
    const Snapshot drawerOpen(SnapshotPath(opened));
    ASSERT_TRUE(drawerStuck.Loaded() && drawerOpen.Loaded());
    EXPECT_GT(BrightPixels(drawerStuck, kDrawerTextLeft, kDrawerTextTop, 352, 28), 20) << "the stuck drawer's words";
    EXPECT_GT(BrightPixels(drawerOpen, kDrawerTextLeft, kDrawerTextTop, 352, 28), 20) << "the open drawer's words";
    EXPECT_GT(ChangedPixels(drawerStuck, drawerOpen, kDrawerTextLeft, kDrawerTextTop, 352, 28), 40)
        << "the drawer says something else once the shell is found";

    const Snapshot optionsShown(SnapshotPath(options));
    ASSERT_TRUE(optionsShown.Loaded());
    EXPECT_GT(BrightPixels(optionsShown, 312, kOptionsTitleTop, 400, 28), 20) << "the options' title";

    const Snapshot tasked(SnapshotPath(task));
    ASSERT_TRUE(tasked.Loaded());
    EXPECT_TRUE(tasked.Near(kTaskBack.x, kTaskBack.y, 0x1C2E3A)) << "the task's panel " << std::hex
                                                                  << tasked.Rgb(kTaskBack.x, kTaskBack.y);
    EXPECT_GT(BrightPixels(tasked, 292, 36, 440, 40), 20) << "the task's name";

}

}  // namespace
