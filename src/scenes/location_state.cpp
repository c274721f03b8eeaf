#include "scenes/location_state.h"

#include <algorithm>

#include "scenes/globals.h"
#include "scenes/user_log.h"

namespace {

constexpr int32_t kMirrorFrom = 1000;
constexpr int32_t kMirrorTo = 9999;
constexpr int32_t kSubGameMirrorFrom = 10000;

// How deep the text's elements nest, counted up to just past the limit: '<' opens an
// element unless it closes one ("</") or is a declaration, comment or instruction ("<?",
// "<!"); "/>" closes the element it ends.
int NestingDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    for (size_t i = 0; i + 1 < text.size() && deepest <= kMaxStateTextDepth; ++i) {
        if (text[i] == '<') {
            const char next = text[i + 1];
            depth += next == '/' ? -1 : (next == '?' || next == '!') ? 0 : 1;
            deepest = std::max(deepest, depth);
        } else if (text[i] == '/' && text[i + 1] == '>') {
            --depth;
        }
    }
    return deepest;
}

void BoundStateText(std::string* text, const TLocationState& state) {
    if (text->size() > kMaxStateTextSize || NestingDepth(*text) > kMaxStateTextDepth) {
        LogUserFile("Progress: a state text of sub-location %d (%zu bytes) is too large or nested too deep; dropped",
                    state.subLocationNumber, text->size());
        text->clear();
    }
}

// The record under the mirrored number m: its own number becomes m and it replaces the entry
// there when allowed says so of that entry (created empty when missing).
template <class Allowed>
void Mirror(TLocationState state, int32_t m, LocationStateMap* states, Allowed allowed) {
    state.subLocationNumber = m;
    TLocationState& entry = (*states)[m];
    if (allowed(entry)) {
        entry = std::move(state);
    }
}

}  // namespace

void BoundStateTexts(TLocationState* state) {
    for (std::string* text : {&state->stateText1, &state->stateText2, &state->stateText3, &state->stateText4,
                              &state->progressText, &state->auxText}) {
        BoundStateText(text, *state);
    }
    for (auto* texts : {&state->gameStateTexts, &state->storedStateTexts}) {
        for (auto& [key, text] : *texts) {
            BoundStateText(&text, *state);
        }
    }
}

void PlaceLocationState(TLocationState state, LocationStateMap* states) {
    const int32_t n = state.subLocationNumber;
    if (n == -1 || state.gameNumber == -1) {
        return;
    }
    (*states)[n] = state;
    if (state.isSubGame == 0 && n >= kMirrorFrom && n <= kMirrorTo) {
        Mirror(std::move(state), n - kMirrorFrom, states,
               [](const TLocationState& entry) { return entry.isSubGame == 0 || g_switchingGame; });
    } else if (state.isSubGame != 0 && n >= kSubGameMirrorFrom) {
        Mirror(std::move(state), n - kSubGameMirrorFrom, states,
               [](const TLocationState& entry) { return entry.isSubGame == 0 && g_restartingGame; });
    }
}
