// Every game type of the sample solved on its own: one run of the real program per game,
// started in the game's scene, plays the game's script and must log the game solved and no
// error or warning. The notepad viewer (type 29) never completes: its script pages through it.
// Each game is also snapshotted once its board is up, and what a player needs to see there, its
// pieces or its goal, is probed; some looks take further moments of the run, such as the
// finished board as its window fades.
#include <algorithm>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board_looks.h"
#include "boathouse_scripts.h"
#include "game_scripts.h"
#include "hidden_object/controller/game_factory.h"
#include "loft_scripts.h"
#include "match3_scripts.h"
#include "new_type_scripts.h"
#include "pier_scripts.h"
#include "quay_scripts.h"

// gtest prints a parameter through the PrintTo of its own namespace.
void PrintTo(const GameScript& script, std::ostream* out) {
    *out << "type " << script.type << " (" << GameClassName(script.type) << "), game " << script.game;
}

namespace {

// Whether a number is a game type: one that names a class.
bool IsGameType(int type) {
    return *GameClassName(type) != '\0';
}

std::vector<GameScript> EveryGameScript() {
    std::vector<GameScript> scripts;
    for (std::vector<GameScript> list : {BoathouseScripts(), PierScripts(), LoftScripts(), QuayScripts(),
                                         NewTypeScripts(), Match3Scripts()}) {
        scripts.insert(scripts.end(), list.begin(), list.end());
    }
    return scripts;
}

// The frame that many frames before the script's line of that index (from 0): the script up
// to that line ends there.
int FrameBeforeLine(const std::string& script, long line, int frames) {
    size_t end = 0;
    for (long i = 0; i <= line && end < script.size(); ++i) {
        end = std::min(script.find('\n', end), script.size()) + 1;
    }
    return BoathouseRunTest::LastFrame(script.substr(0, end)) - frames;
}

class GameTypeTableE2eTest : public BoathouseRunTest, public ::testing::WithParamInterface<GameScript> {
protected:
    [[nodiscard]] int StartScene() const override { return GetParam().scene; }
    [[nodiscard]] int StartSubLocation() const override { return GetParam().subLocation; }
};

// The look and the later moments it takes, each with the frame it is taken at.
std::vector<std::pair<int, const BoardLook*>> Moments(const BoardLook& look, const std::string& start,
                                                      const std::string& solve) {
    const long startLines = std::count(start.begin(), start.end(), '\n');
    const long solveLines = std::count(solve.begin(), solve.end(), '\n');
    std::vector<std::pair<int, const BoardLook*>> moments;
    const auto add = [&](const BoardLook& moment) {
        const long line = startLines + (moment.beforeLine < 0 ? solveLines : 0) + moment.beforeLine;
        moments.emplace_back(FrameBeforeLine(start + solve, line, moment.framesBefore), &moment);
    };
    add(look);
    for (const BoardLook& later : look.later) {
        add(later);
    }
    return moments;
}

TEST_P(GameTypeTableE2eTest, ItsScriptSolvesTheGame) {
    const GameScript& game = GetParam();
    if (game.prepare != nullptr) {
        game.prepare(*this);
    }
    const std::string start = game.prepare != nullptr ? ToSceneAgain() : ToScene();
    const std::string solve = game.solve(*this);
    const std::string script = start + solve;
    const BoardLook look = BoardLookOf(game.type, *this);
    ASSERT_FALSE(look.probes.empty()) << "the table knows no look of the game's board";
    const std::vector<std::pair<int, const BoardLook*>> moments = Moments(look, start, solve);
    std::vector<int> snapshots;
    for (const auto& [frame, moment] : moments) {
        snapshots.push_back(frame);
    }
    const RunResult run = Run(LastFrame(script) + kFinishLogged, snapshots, script);
    ExpectExit(run, game.lines);
    for (const auto& [frame, moment] : moments) {
        const Snapshot board(SnapshotPath(frame));
        ASSERT_TRUE(board.Loaded()) << "frame " << frame;
        EXPECT_EQ(LookFailures(board, moment->probes), "") << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Sample, GameTypeTableE2eTest, ::testing::ValuesIn(EveryGameScript()),
                         [](const ::testing::TestParamInfo<GameScript>& info) {
                             return "Type" + std::to_string(info.param.type) + "_Game" +
                                    std::to_string(info.param.game) + "_" + GameClassName(info.param.type);
                         });

TEST(GameTypeTable, EveryGameTypeHasExactlyOneScript) {
    std::map<int, int> scripts;
    for (const GameScript& script : EveryGameScript()) {
        ++scripts[script.type];
    }
    std::ostringstream missing;
    std::ostringstream repeated;
    for (int type = 0; type < kGameTypeCount; ++type) {
        const int count = scripts.count(type) != 0 ? scripts.at(type) : 0;
        if (IsGameType(type) && count == 0) {
            missing << " " << type;
        } else if (count > 1) {
            repeated << " " << type;
        }
    }
    std::ostringstream unknown;
    for (const auto& [type, count] : scripts) {
        if (!IsGameType(type)) {
            unknown << " " << type;
        }
    }
    EXPECT_EQ(missing.str(), "") << "types without a script";
    EXPECT_EQ(repeated.str(), "") << "types with several scripts";
    EXPECT_EQ(unknown.str(), "") << "scripts of numbers that name no game type";
}

}  // namespace
