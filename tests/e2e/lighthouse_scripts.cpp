#include "lighthouse_scripts.h"

#include <vector>

#include "quay_scripts.h"

namespace {

using Run = BoathouseRunTest;

// The scene's objects found one after another, the pointer then resting outside.
std::string FindInTurn(const Run& run, const std::vector<std::string>& types, const std::string& scene) {
    std::string script;
    for (const std::string& type : types) {
        script += Run::Tap(kFramesBetweenFinds, ObjectMiddle(run, type, scene));
    }
    return script + Run::Move(10, kOutside);
}

// The game's script up to the find of its ship's part, its pop-up closed, and what follows.
LighthouseGame WithPopUp(const std::string& toThePart, const std::string& after) {
    return {toThePart + Run::ClosePopUp() + after + Run::Move(kToTheNextGame, kOutside),
            Run::LastFrame(toThePart) - 10 + kPopUpShown};
}

}  // namespace

LighthouseGame PlayTheLighthousesFirstGame(const Run& run) {
    // The anchor is a ring: its middle is no part of it.
    const Point middle = ObjectMiddle(run, "anchor", kLighthouseFirst);
    return WithPopUp(Run::Tap(kFramesBetweenFinds, {middle.x, middle.y - 20}) + Run::Move(10, kOutside),
                     FindInTurn(run, {"rope", "shell"}, kLighthouseFirst));
}

LighthouseGame PlayTheLighthousesSecondGame(const Run& run) {
    return WithPopUp(Run::Tap(10, kLighthouseHelpOk) + Run::Move(10, kOutside) +
                         FindInTurn(run, {"bottle", "lantern"}, kLighthouseSecond),
                     "");
}
