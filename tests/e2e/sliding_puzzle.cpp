#include "sliding_puzzle.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace {

// The cells of some pieces and, last, of the gap, four bits each.
using State = uint64_t;

int CellIn(State state, size_t nth) {
    return static_cast<int>((state >> (4 * nth)) & 0xF);
}

State WithCell(State state, size_t nth, int cell) {
    return (state & ~(State{0xF} << (4 * nth))) | (static_cast<State>(cell) << (4 * nth));
}

// A breadth-first search over where the tracked pieces and the gap are, the other pieces told
// apart from none, in the cells from `firstFree` on: the slides that bring the tracked pieces
// home, applied to `cells`; false when none do.
bool TrackedHome(std::vector<int>& cells, const std::vector<int>& tracked, int firstFree,
                 std::vector<int>* slides) {
    const int side = static_cast<int>(std::lround(std::sqrt(cells.size())));
    const int gapPiece = static_cast<int>(cells.size()) - 1;
    const size_t gap = tracked.size();
    State start = 0;
    State goal = 0;
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        for (size_t nth = 0; nth < tracked.size(); ++nth) {
            if (cells[cell] == tracked[nth]) {
                start = WithCell(start, nth, cell);
                goal = WithCell(goal, nth, tracked[nth]);
            }
        }
        if (cells[cell] == gapPiece) {
            start = WithCell(start, gap, cell);
        }
    }
    std::unordered_map<State, State> cameFrom{{start, start}};
    std::deque<State> open{start};
    const State pieces = (State{1} << (4 * gap)) - 1;
    while (!open.empty() && (open.front() & pieces) != goal) {
        const State state = open.front();
        open.pop_front();
        const int from = CellIn(state, gap);
        for (const int step : {-side, side, -1, 1}) {
            const int to = from + step;
            const bool sameRow = step == -side || step == side || to / side == from / side;
            if (to < firstFree || to >= static_cast<int>(cells.size()) || !sameRow) {
                continue;
            }
            State next = WithCell(state, gap, to);
            for (size_t nth = 0; nth < gap; ++nth) {
                next = CellIn(state, nth) == to ? WithCell(next, nth, from) : next;
            }
            if (cameFrom.emplace(next, state).second) {
                open.push_back(next);
            }
        }
    }
    if (open.empty()) {
        return false;
    }
    std::vector<int> gapCells;
    for (State state = open.front(); state != start; state = cameFrom.at(state)) {
        gapCells.insert(gapCells.begin(), CellIn(state, gap));
    }
    for (const int to : gapCells) {
        const int from = CellIn(start, gap);
        std::swap(cells[from], cells[to]);
        start = WithCell(start, gap, to);
        slides->push_back(to);
    }
    return true;
}

}  // namespace

// Row by row down to the last two, whose pieces are brought home together: each search stays
// small, and only the last one depends on the deal being solvable.
std::vector<int> SlidesHome(std::vector<int> cells) {
    const int side = static_cast<int>(std::lround(std::sqrt(cells.size())));
    const int gapPiece = static_cast<int>(cells.size()) - 1;
    std::vector<int> slides;
    for (int row = 0; row + 2 <= side; ++row) {
        const bool lastTwo = row + 2 == side;
        std::vector<int> tracked;
        for (int piece = row * side; piece < (lastTwo ? gapPiece : (row + 1) * side); ++piece) {
            tracked.push_back(piece);
        }
        if (!TrackedHome(cells, tracked, row * side, &slides)) {
            return {};
        }
    }
    return slides;
}
