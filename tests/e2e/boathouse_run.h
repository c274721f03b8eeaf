// The real program started in the boathouse (game 2) instead of the quay, or in another scene
// of the quay's sub-location or of the pier's, with what a script needs to play its mini-games: the places of
// openers and cells read from the sample's own files, and the script's lines. A run starts in its
// scene either as a returning player whose progress a new player's walk there left, or from the
// location's start game rewritten to the scene.
#pragma once

#include <functional>
#include <string>

#include "game_run.h"
#include "scenes/profile.h"

// Frames of 1/60 s (kGameShown: play_script.h). The mini window fades in and out within two
// seconds; a finished game waits wait_time_for_game_end before its window closes.
inline constexpr int kWindowFade = 120;
inline constexpr int kFinishedWindowCloses = 240;
// A solved game logs its finish within a second.
inline constexpr int kFinishLogged = 90;
inline constexpr int kBetweenClicks = 12;

// The harbour's folder in the game's data.
inline const std::string kHarbour = "Data/Maps/Harbour/";

// Away from the boathouse's objects and the mini windows: a click there closes a window.
inline constexpr Point kOutside{700, 100};
// A pop-up of the hidden-object screen (a found part of a global object, an earned
// achievement: 400 by 240 at 312, 232) is up this many frames after the find and waits for
// its OK; the quay's last find earns an achievement, so its level ends only after the OK.
inline constexpr int kPopUpShown = 50;
inline constexpr Point kPopUpOk{512, 440};

class BoathouseRunTest : public GameRunTest {
public:
    // A file of the harbour location in the run's game folder.
    [[nodiscard]] std::string Read(const std::string& file) const;
    // A file of the run's game folder, its path from the folder.
    [[nodiscard]] std::string ReadGameFile(const std::string& file) const;
    // The game the run starts in.
    [[nodiscard]] virtual int StartScene() const { return 2; }
    // Its sub-location, made the location's first (its wait for the quay's dropped).
    [[nodiscard]] virtual int StartSubLocation() const { return 0; }
    // Whether the runs start from the progress a new player leaves who walked from the quay to
    // the start scene and left the game there (the test's first run walks there), instead of
    // from the location's start game rewritten. Only the rooms on the quay's way in (the
    // boathouse, the net loft, the harbour office) are walked to.
    [[nodiscard]] virtual bool WalksIn() const { return false; }
    // The middle of an opener in the start scene: its place in the scene, its 48 by 48 picture.
    [[nodiscard]] Point Opener(const std::string& name) const;
    // The screen place of a mini-game's field, from its description.
    [[nodiscard]] Point Field(const std::string& description) const;
    // The window of the game's opener opened, the pointer then resting on the opener.
    [[nodiscard]] std::string Open(const std::string& opener, int after = kFinishedWindowCloses) const {
        return Move(after, Opener(opener)) + Click(10, Opener(opener));
    }
    // The screen place of the nth cell (from 0) of a mini-game's description, plus offset.
    [[nodiscard]] Point Cell(const std::string& description, int nth, Point offset) const;
    // The first `text` of the location's main.xml in the run's game folder taken out; the
    // test fails when there is none.
    void LeaveOut(const std::string& text) const;
    // The script up to the start scene shown, the pointer resting outside: a returning
    // player's after the walk in, else a new player's.
    [[nodiscard]] std::string ToScene() const;
    // A returning player's script, whose name the menu does not ask, up to the scene the
    // progress resumes in.
    [[nodiscard]] static std::string ToSceneAgain();
    // A new player's clicks from the quay shown to a room on its way in (the quay itself, the
    // boathouse, the net loft, the harbour office), the pointer resting outside; the room
    // has faded in kThroughAFastDoor frames after the last line.
    [[nodiscard]] std::string WayTo(int room) const;

    using GameRunTest::ExpectExit;
    using GameRunTest::LastFrame;
    using GameRunTest::Profiles;
    using GameRunTest::ReadText;
    using GameRunTest::Run;
    using GameRunTest::Text;

    static std::string Click(int after, Point p) { return "+" + std::to_string(after) + " click " + At(p) + "\n"; }
    static std::string Move(int after, Point p) { return "+" + std::to_string(after) + " move " + At(p) + "\n"; }
    // The pointer brought to a point, then a click there.
    static std::string Tap(int after, Point p) { return Move(after, p) + Click(10, p); }
    // The pointer brought to a point ten frames before `frame`, a click there at `frame`, and
    // the pointer resting at `rest` `restAfter` frames later; the frame of the click.
    static int Press(std::string* script, int frame, Point at, Point rest, int restAfter = 10) {
        *script += std::to_string(frame - 10) + " move " + At(at) + "\n";
        *script += std::to_string(frame) + " click " + At(at) + "\n";
        *script += std::to_string(frame + restAfter) + " move " + At(rest) + "\n";
        return frame;
    }
    // The pop-up of the last find closed by its OK, and the pointer out of the way.
    static std::string ClosePopUp() { return Tap(kPopUpShown + 20, kPopUpOk) + Move(10, kOutside); }

protected:
    void SetUp() override;
    // Reads the player's saved progress as the game reads it and hands it to `use`; false when
    // it cannot be read or `use` fails.
    bool WithSavedPlayer(const std::function<bool(CProfile&)>& use) const;

private:
    // The main.xml's start game made the start scene, and its sub-location the first.
    void RewriteTheStartGame();
    // The first run: a new player walks from the quay to the start scene and leaves the game.
    void WalkIn();
    // The game the player's saved progress resumes in; -1 when it cannot be read.
    [[nodiscard]] int SavedGame() const;
};

// The run started in the boathouse as a returning player who came over the quay's gangway and
// left the game there.
class BoathouseReturnRunTest : public BoathouseRunTest {
protected:
    [[nodiscard]] bool WalksIn() const override { return true; }
};

// The run started in the net loft above the boathouse (game 3), as a returning player who
// climbed its ladder.
class LoftRunTest : public BoathouseReturnRunTest {
protected:
    [[nodiscard]] int StartScene() const override { return 3; }
};
