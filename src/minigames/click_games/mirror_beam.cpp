/*
 * A beam is followed cell by cell from the source and stored as a tree: each BeamNode holds the
 * segments of one run in order, and a splitter adds two children. UpdateBeam starts the trace;
 * TraceBeam steps through the cells and TraceCell decides what each does, with mirrors and
 * splitters recursing into TraceBeam for the new direction. Along the way the trace fills m_codes,
 * m_recorded and m_lastRecorded, which every branch shares. SetBeamTimes then gives the finished
 * tree its delays, and FadeBeam brightens the segments as time passes.
 */
#include "minigames/click_games/mirror_game.h"

#include <algorithm>

#include "services/media/approach.h"
#include "services/media/particle_manager.h"

namespace {

// Values for m_codes, which notes per cell how the beam lies there: straight through, crossed, or
// on a mirror lit from both sides.
constexpr int kHorizontalPass = 12;
constexpr int kVerticalPass = 13;
constexpr int kCrossing = 14;
constexpr int kBothFaces = 23;
// Seconds between the starts of successive segments: 0, 0.09, 0.18 and so on.
constexpr float kStagger = 0.09f;
constexpr float kGrowSpeed = 300.0f;  // alpha per second

// Columns grow to the right and rows grow downward; a direction on the other axis gives 0.
int StepColumn(int direction) {
    return direction == CMirrorGame::kLeft ? -1 : direction == CMirrorGame::kRight ? 1 : 0;
}

int StepRow(int direction) {
    return direction == CMirrorGame::kUp ? -1 : direction == CMirrorGame::kDown ? 1 : 0;
}

int PassCode(int direction) {
    return direction == CMirrorGame::kDown || direction == CMirrorGame::kUp ? kVerticalPass : kHorizontalPass;
}

// What a mirror does to a beam: the face it lights, the face that makes both lit, and where
// the beam goes on. Orientation A is "first_state" 1 or 3, B 2 or 4; by direction 1-4.
struct MirrorTurn {
    int face;
    int otherFace;
    int direction;
};

// Slants like a slash: beams moving down leave left and beams moving right leave up, both off face
// 21. Beams moving left or up meet the other side, face 19.
constexpr MirrorTurn kMirrorA[] = {
    {21, 19, CMirrorGame::kLeft}, {19, 21, CMirrorGame::kDown}, {19, 21, CMirrorGame::kRight}, {21, 19, CMirrorGame::kUp}};
// Slants like a backslash: moving down leaves right and moving left leaves up off face 22, while
// moving up leaves left and moving right leaves down off face 20.
constexpr MirrorTurn kMirrorB[] = {
    {22, 20, CMirrorGame::kRight}, {22, 20, CMirrorGame::kUp}, {20, 22, CMirrorGame::kLeft}, {20, 22, CMirrorGame::kDown}};

// What a splitter of orientation 1-4 does: the direction it splits and the two branches,
// the direction it blocks, and for the other two directions the turn.
struct SplitterRule {
    int splitsMoving;
    int splitCode;
    int firstBranch;
    int secondBranch;
    int blocksMoving;
    int blockCode;
    int blockAfterSplitCode;  // blocked where the beam was split already
    struct Turn {
        int moving;
        int direction;
        int code;
    } turns[2];
};

// Indexed by orientation minus 1. In the first entry a beam moving up splits to left and right,
// one moving down is blocked, and beams moving left or right are both turned down.
constexpr SplitterRule kSplitters[] = {
    {CMirrorGame::kUp, 24, CMirrorGame::kLeft, CMirrorGame::kRight, CMirrorGame::kDown, 30, 32,
     {{CMirrorGame::kLeft, CMirrorGame::kDown, 19}, {CMirrorGame::kRight, CMirrorGame::kDown, 20}}},
    {CMirrorGame::kRight, 25, CMirrorGame::kUp, CMirrorGame::kDown, CMirrorGame::kLeft, 31, 33,
     {{CMirrorGame::kDown, CMirrorGame::kLeft, 21}, {CMirrorGame::kUp, CMirrorGame::kRight, 19}}},
    {CMirrorGame::kDown, 26, CMirrorGame::kLeft, CMirrorGame::kRight, CMirrorGame::kUp, 28, 34,
     {{CMirrorGame::kLeft, CMirrorGame::kUp, 22}, {CMirrorGame::kRight, CMirrorGame::kUp, 21}}},
    {CMirrorGame::kLeft, 27, CMirrorGame::kUp, CMirrorGame::kDown, CMirrorGame::kRight, 29, 35,
     {{CMirrorGame::kDown, CMirrorGame::kRight, 22}, {CMirrorGame::kUp, CMirrorGame::kLeft, 20}}},
};

// A switch lit by a beam moving down, left, up or right.
constexpr int kSwitchCodes[] = {30, 31, 28, 29};

bool ValidDirection(int direction) {
    // The mirror and switch tables are indexed by direction minus 1, so TraceBeam rejects any
    // other value before a cell is handled.
    return direction >= CMirrorGame::kDown && direction <= CMirrorGame::kRight;
}

}  // namespace

void CMirrorGame::UpdateBeam() {
    const auto source = std::ranges::find(Cells(), static_cast<int>(kSource), &TSpriteStates::mutex);
    if (source == Cells().end()) {
        return;
    }
    // Doors and lit flags are reset here and not in TraceFromSource, because the second trace has
    // to start with the doors the first one opened.
    m_doorsClosed = true;
    m_litFromBelow = false;
    m_litFromLeft = false;
    TraceFromSource(&*source);
    // A lit switch opened the doors: the beam is traced once more through them.
    if (!m_doorsClosed) {
        TraceFromSource(&*source);
    }
    const bool lit = m_litFromBelow || m_litFromLeft;
    const int receiverEffect = m_wordsDesc.user_particle2_handle;
    if (receiverEffect != -1) {
        if (lit) {
            g_particleManager.Start(receiverEffect);
        } else {
            g_particleManager.Stop(receiverEffect, true);
        }
    }
    // SetBeamTimes accumulates into this member through its recursion, so each new timing has to
    // start from zero.
    m_runningDelay = 0.0f;
    SetBeamTimes(m_beam.get(), false);
    SetVisibleByType(kDoor, m_doorsClosed);
    SetVisibleByType(kLitSign, lit);
    SetVisibleByType(kLitEffect, lit);
    // Stored only after SetBeamTimes, which compares it with the new state to see whether the
    // doors have just opened.
    m_doorsWereClosed = m_doorsClosed;
    const int sourceIndex = CellIndex(static_cast<int>(source->position.x), static_cast<int>(source->position.y));
    if (sourceIndex != -1) {
        // Written last because every trace clears m_codes. A source off the grid has no entry to
        // set.
        m_codes[static_cast<size_t>(sourceIndex)] = 17;
    }
}

void CMirrorGame::TraceFromSource(const TSpriteStates* source) {
    m_recorded.clear();
    m_splittersEntered.clear();
    std::ranges::fill(m_codes, 0);
    m_traced.clear();
    const int column = static_cast<int>(source->position.x);
    const int row = static_cast<int>(source->position.y);
    // The first segment starts at the source.
    m_lastRecorded = CellIndex(column, row);
    m_beam = std::make_unique<BeamNode>();
    // The order matters: the trace has to run before m_litFromBelow is read. Completion needs both
    // an arriving branch and the receiver lit by a beam moving up.
    m_complete = TraceBeam(source->first_state, column, row, 0, m_beam.get()) && m_litFromBelow;
}

bool CMirrorGame::TraceBeam(int direction, int column, int row, int tag, BeamNode* node) {
    if (!ValidDirection(direction)) {
        return false;
    }
    // Stopped at a wall, the beam reaches on toward it.
    if (CheckWall(direction, column, row, tag, node)) {
        EndBeam(direction, CellIndex(column, row), node, true);
        return false;
    }
    for (;;) {
        column += StepColumn(direction);
        row += StepRow(direction);
        const int index = CellIndex(column, row);
        // Past the edge of the grid the beam gets a last segment that stays at the last recorded
        // cell and carries only the exit direction. It is skipped while nothing has been traced.
        if (index == -1) {
            if (!m_traced.empty()) {
                AppendSegment({.from = m_lastRecorded, .to = m_lastRecorded, .exitDirection = direction}, node);
            }
            return false;
        }
        bool result = false;
        if (TraceCell(direction, column, row, tag, node, &result)) {
            return result;
        }
        if (CheckWall(direction, column, row, tag, node)) {
            EndBeam(direction, index, node, true);
            return false;
        }
    }
}

// True when the cell ends this branch (its outcome in result); false when the beam goes on.
bool CMirrorGame::TraceCell(int direction, int column, int row, int tag, BeamNode* node, bool* result) {
    const int index = CellIndex(column, row);
    int& code = m_codes[static_cast<size_t>(index)];
    const TSpriteStates* object = m_grid[static_cast<size_t>(index)];
    const int pass = PassCode(direction);
    // An empty cell is treated like decoration: the beam passes through.
    const int role = object != nullptr ? object->mutex : kDecoration;
    switch (role) {
        case kDecoration:
            if (code == 0) {
                code = pass;
                static_cast<void>(AddBeamSegment(index, pass, tag, node));
            } else {
                static_cast<void>(AddBeamSegment(index, pass, tag, node));
                // The cell already carried a beam: a horizontal pass left 12, and a vertical one
                // now makes it 14. The segment is still recorded under the plain pass code, which
                // keeps the two passes distinct in m_recorded.
                code = kCrossing;
            }
            return false;
        case kClear:
            code = pass;
            static_cast<void>(AddBeamSegment(index, pass, tag, node));
            return false;
        case kTarget:
            static_cast<void>(AddBeamSegment(index, kHorizontalPass, tag, node));
            *result = true;
            return true;
        case kSwitch:
            code = kSwitchCodes[direction - 1];
            static_cast<void>(AddBeamSegment(index, code, tag, node));
            // The beam ends at the switch without counting as arrived. The doors are open at once
            // for branches traced later in this pass, and UpdateBeam retraces the whole beam for
            // the earlier ones.
            m_doorsClosed = false;
            return true;
        case kReceiver:
            // The receiver ends the branch with result false; it reports through the two flags
            // instead. A beam moving left is drawn but lights nothing, and one moving down adds no
            // segment.
            if (direction == kUp) {
                m_litFromBelow = true;
                static_cast<void>(AddBeamSegment(index, kVerticalPass, tag, node));
            } else if (direction == kRight || direction == kLeft) {
                m_litFromLeft = m_litFromLeft || direction == kRight;
                static_cast<void>(AddBeamSegment(index, kHorizontalPass, tag, node));
            }
            return true;
        case kMirror: *result = TraceMirror(object, direction, column, row, tag, node); return true;
        case kSplitter: *result = TraceSplitter(object, direction, column, row, tag, node); return true;
        // Any other kind of cell stops the beam without a segment.
        default: return true;
    }
}

bool CMirrorGame::TraceMirror(const TSpriteStates* mirror, int direction, int column, int row, int tag,
                              BeamNode* node) {
    const int index = CellIndex(column, row);
    int& code = m_codes[static_cast<size_t>(index)];
    // With both faces lit there is nothing new to trace; this also ends beams that run in a loop.
    if (code == kBothFaces) {
        return false;
    }
    const bool orientationA = mirror->first_state == 1 || mirror->first_state == 3;
    const MirrorTurn& turn = (orientationA ? kMirrorA : kMirrorB)[direction - 1];
    // For orientation A, a beam moving down sets 21. If one moving up comes later, its otherFace
    // is 21, so the code becomes kBothFaces.
    code = code == turn.otherFace ? kBothFaces : turn.face;
    // The same face lit again by another branch: that branch counts as arrived.
    if (!AddBeamSegment(index, turn.face, tag, node)) {
        return true;
    }
    return TraceBeam(turn.direction, column, row, tag, node);
}

bool CMirrorGame::TraceSplitter(const TSpriteStates* splitter, int direction, int column, int row, int tag,
                                BeamNode* node) {
    const int index = CellIndex(column, row);
    // The orientation is checked before it indexes kSplitters. Each splitter is entered once per
    // direction in a trace, so a beam led back to it cannot recurse without end.
    if (splitter->first_state < 1 || splitter->first_state > 4 || !m_splittersEntered.insert({index, direction}).second) {
        return false;
    }
    const SplitterRule& rule = kSplitters[splitter->first_state - 1];
    int& code = m_codes[static_cast<size_t>(index)];
    if (direction == rule.blocksMoving) {
        // For orientation 1, a beam moving down gives 32 if the cell already holds the split code
        // 24, and 30 otherwise.
        code = code == rule.splitCode ? rule.blockAfterSplitCode : rule.blockCode;
        static_cast<void>(AddBeamSegment(index, code, tag, node));
        return false;
    }
    for (const SplitterRule::Turn& turn : rule.turns) {
        if (direction == turn.moving) {
            code = turn.code;
            static_cast<void>(AddBeamSegment(index, code, tag, node));
            return TraceBeam(turn.direction, column, row, tag, node);
        }
    }
    code = rule.splitCode;
    static_cast<void>(AddBeamSegment(index, code, tag + 1, node));
    // The first branch moves m_lastRecorded along its own path; restoring it makes the second
    // branch start from the splitter too.
    const int splitAt = m_lastRecorded;
    const bool first = TraceBeam(rule.firstBranch, column, row, tag + 2, AddBranch(node));
    m_lastRecorded = splitAt;
    // Stored in its own variable so that both branches are always traced; calling both inside the
    // || would skip the second one once the first arrived.
    const bool second = TraceBeam(rule.secondBranch, column, row, tag + 3, AddBranch(node));
    return first || second;
}

// Returns false only when this cell was already recorded with the same code in this trace;
// TraceMirror relies on that to stop repeated paths.
bool CMirrorGame::AddBeamSegment(int index, int code, int tag, BeamNode* node) {
    if (std::ranges::find(m_recorded, std::pair{index, code}) != m_recorded.end()) {
        return false;
    }
    // Segments join only cells that hold an object.
    if (index < 0 || m_grid[static_cast<size_t>(index)] == nullptr) {
        // Leaving m_lastRecorded alone here merges empty cells into one long segment: from a
        // source in cell 5 over empty 6 and 7 to a mirror in 8, a single segment 5 to 8 results.
        return true;
    }
    m_recorded.emplace_back(index, code);
    AppendSegment({.from = m_lastRecorded, .to = index, .tag = tag}, node);
    m_lastRecorded = index;
    return true;
}

bool CMirrorGame::CheckWall(int direction, int column, int row, int tag, BeamNode* node) {
    const int a = CellIndex(column, row);
    const int b = CellIndex(column + StepColumn(direction), row + StepRow(direction));
    const auto between = [a, b](const std::pair<int, int>& p) {
        // A wall or door is stored as a pair of cells and counts from either side.
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    };
    if (std::ranges::any_of(m_walls, between)) {
        return true;
    }
    if (!std::ranges::any_of(m_doors, between)) {
        return false;
    }
    if (m_doorsClosed) {
        return true;
    }
    // An open door marks the beam: what lies behind it grows back after the door opens.
    node->segments.push_back({.from = a, .to = a, .tag = tag, .extended = true});
    return false;
}

void CMirrorGame::EndBeam(int direction, int index, BeamNode* node, bool extended) {
    AppendSegment({.from = m_lastRecorded, .to = index, .exitDirection = index == -1 ? direction : -1,
                   .extended = extended},
                  node);
}

void CMirrorGame::AppendSegment(const BeamSegment& segment, BeamNode* node) {
    m_traced.push_back(segment);
    node->segments.push_back(segment);
}

BeamNode* CMirrorGame::AddBranch(BeamNode* node) {
    // The parent owns the child through a unique_ptr, so the returned pointer stays valid when
    // further branches are added.
    return node->children.emplace_back(std::make_unique<BeamNode>()).get();
}

// The beam up to the cell turned last stays lit; the rest grows back a segment at a time.
void CMirrorGame::SetBeamTimes(BeamNode* node, bool hide) {
    if (node == nullptr) {
        return;
    }
    const bool doorsOpened = !m_doorsClosed && m_doorsWereClosed;
    for (BeamSegment& segment : node->segments) {
        segment.alpha = hide ? 0.0f : 100.0f;
        if (hide || m_lastTurned == -1) {
            segment.delay = m_runningDelay;
            m_runningDelay += kStagger;
        }
        const bool turned = m_lastTurned != -1 && (segment.from == m_lastTurned || segment.to == m_lastTurned);
        // Set after this segment got its alpha, so the segment reaching the turned cell stays lit.
        // With segments 5 to 8, 8 to 12 and 12 to 14 and cell 8 turned, the first keeps 100, the
        // second restarts at 0 with delay 0, and the third at 0 with delay 0.09.
        if (turned || (segment.extended && doorsOpened)) {
            hide = true;
        }
    }
    // Branches start together.
    const float start = m_runningDelay;
    for (const std::unique_ptr<BeamNode>& child : node->children) {
        m_runningDelay = start;
        // hide is passed by value, so a change found in one branch does not darken its sibling.
        SetBeamTimes(child.get(), hide);
    }
}

void CMirrorGame::FadeBeam(BeamNode* node, float dt) {
    if (node == nullptr) {
        return;
    }
    for (BeamSegment& segment : node->segments) {
        segment.delay -= dt;
        // The delay runs on below zero, which keeps the segment growing on each later call until
        // it reaches 100; segments already there do not change.
        if (segment.delay < 0.0f) {
            static_cast<void>(ApproachValue(&segment.alpha, 100.0f, kGrowSpeed));
        }
    }
    for (const std::unique_ptr<BeamNode>& child : node->children) {
        FadeBeam(child.get(), dt);
    }
}
