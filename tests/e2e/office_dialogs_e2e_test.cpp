// The harbour office (game 5) shows the dialogs of the hidden-object screen where a player
// meets them: its stage plays the opening conversation before the game; the notice slides in
// its description panel, the harbour master talks in the
// object conversation, the captain's portrait brings back his face, and the shell's prompt
// stands in the prompt dialog until its OK.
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
    const int prompt = tap(Middle("shell"), 120);
    tap({512, 408}, 60);
    const int end = tap(Middle("bottle"), 60);

    const RunResult run = Run(end, {opening, notice, talk, portrait, prompt, end}, script);
    ExpectCleanExit(run);

    const Snapshot first(SnapshotPath(opening));
    ASSERT_TRUE(first.Loaded());
    EXPECT_TRUE(ShowsAnna(first)) << "the opening conversation " << std::hex << first.Rgb(224, 400);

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

}

}  // namespace
