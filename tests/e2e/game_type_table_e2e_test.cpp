// Every game type of the sample solved on its own: one run of the real program per game,
// started in the game's scene, plays the game's script and must log the game solved and no
// error or warning. The notepad viewer (type 29) never completes: its script pages through it.
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "boathouse_scripts.h"
#include "game_scripts.h"
#include "hidden_object/game_factory.h"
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

class GameTypeTableE2eTest : public BoathouseRunTest, public ::testing::WithParamInterface<GameScript> {
protected:
    [[nodiscard]] int StartScene() const override { return GetParam().scene; }
    [[nodiscard]] int StartSubLocation() const override { return GetParam().subLocation; }
};

TEST_P(GameTypeTableE2eTest, ItsScriptSolvesTheGame) {
    const GameScript& game = GetParam();
    if (game.prepare != nullptr) {
        game.prepare(*this);
    }
    const std::string script = (game.prepare != nullptr ? ToSceneAgain() : ToScene()) + game.solve(*this);
    const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(run, game.lines);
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
