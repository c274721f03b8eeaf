#include "lighthouse_scripts.h"

#include <vector>

#include "quay_scripts.h"

namespace {

using Run = BoathouseRunTest;

// The scene's objects found one after another.
std::string FindInTurn(const Run& run, const std::vector<std::string>& types, const std::string& scene) {
    std::string script;
    for (const std::string& type : types) {
        script += Run::Tap(kFramesBetweenFinds, ObjectMiddle(run, type, scene));
    }
    return script + Run::Move(10, kOutside);
}

}  // namespace

std::string PlayTheLighthousesFirstGame(const Run& run) {
    // The anchor is a ring: its middle is no part of it.
    const Point middle = ObjectMiddle(run, "anchor", kLighthouseFirst);
    return Run::Tap(kFramesBetweenFinds, {middle.x, middle.y - 20}) + Run::Move(10, kOutside) +
           Run::ClosePopUp() + FindInTurn(run, {"rope", "shell"}, kLighthouseFirst) +
           Run::Move(kToTheNextGame, kOutside);
}

std::string PlayTheLighthousesSecondGame(const Run& run) {
    return Run::Tap(10, kLighthouseHelpOk) + Run::Move(10, kOutside) +
           FindInTurn(run, {"bottle", "lantern"}, kLighthouseSecond) + Run::ClosePopUp() +
           Run::Move(kToTheNextGame, kOutside);
}
