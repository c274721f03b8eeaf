/*
 * Turns pieces by mouse and checks where they point. A click turns a relief tile, disc or sphere
 * tile by one step at once, while clock hands and dials are taken with the button held and
 * followed in later Updates until its release, with m_state at 1 meanwhile. Degrees are read
 * through ReliefReading, DiscReading or DialInWindow, which round differently, so a game's step,
 * its full turn and its reading belong together. The relief is judged at each drawing, the other
 * games when the button is released.
 */
#include "minigames/template_puzzles/turning_games.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/globals.h"
#include "engine/hge.h"
#include "gui/mouse_input.h"
#include "minigames/framework/turns.h"

namespace {

constexpr double kWholeTurn = 2.0 * kHalfTurn;
constexpr float kTurnF = 2.0f * std::numbers::pi_v<float>;
constexpr int kHoursOnDial = 12;
constexpr double kHalfHour = 0.2617994;  // π/12: each hour reaches this far either side
constexpr double kHourArc = 0.5235988;   // π/6
// A full turn less kHalfHour, where the sector of hour 3 begins again.
constexpr double kLastHourEdge = 6.021386;
constexpr int kHourHand = 0;
constexpr int kMinuteHand = 1;
constexpr int kDial = 0;
constexpr int kDiscOne = 1;
constexpr int kDiscTwo = 2;
constexpr int kDiscPositions = 8;
constexpr int kSphereTiles = 7;

float FromDegrees(int degrees) {
    return static_cast<float>(degrees * static_cast<double>(kHalfTurn) / 180.0);
}

}  // namespace

int ReliefReading(float angle) {
    // An eighth of a turn, 0.7853, becomes 78 hundredths, and 78 * 1.8 / 3.14 = 44.7 is cut to 44.
    const double hundredths = std::trunc(static_cast<double>(angle) * 100.0);
    const int reading = static_cast<int>(std::trunc(hundredths * 1.8 / 3.14));
    return reading >= 360 ? reading - 360 : reading;
}

int ClockHourAt(double angle) {
    // Hour 3 lies across the 0 line, so its two halves are at opposite ends of the angle range and
    // are caught before the division.
    if (angle > kLastHourEdge || angle < kHalfHour) {
        return 3;
    }
    // Adding half an hour centres each sector on its hour. Straight down, 1.571, gives 1.833 /
    // 0.524 = 3.5, cut to 3, so hour 6; straight up gives 9 and hour 12; one sector further gives
    // 13, which becomes 1.
    const int hour = 3 + static_cast<int>(std::trunc((angle + kHalfHour) / kHourArc));
    return hour > kHoursOnDial ? hour - kHoursOnDial : hour;
}

bool DialInWindow(float* angle, int target, float from, float to) {
    *angle = static_cast<float>(std::fmod(static_cast<double>(*angle), kWholeTurn));
    // fmod keeps the sign, so a dial at -10° is still negative here and becomes 350°. The folded
    // angle stays in the caller's variable.
    if (*angle < 0.0f) {
        *angle += kTurnF;
    }
    const int degrees = static_cast<int>(std::trunc(*angle * 180.0 / kHalfTurn)) % 360;
    const int lo = static_cast<int>(std::trunc(target + from));
    const int hi = static_cast<int>(std::trunc(target + to));
    const int span = hi - lo;
    if (span < 0) {
        return false;
    }
    // Measures how far the dial is past the window's start, going round. For a target of 350 with
    // -5 and 15, lo is 345 and the span 20: a dial at 3° is 18 past and inside, one at 10° is 25
    // past and outside.
    const int past = ((degrees - lo) % 360 + 360) % 360;
    return span >= 360 || past <= span;
}

// --- CBasRelief -------------------------------------------------------------------------

bool CBasRelief::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    for (TSpriteStates& cell : Cells()) {
        cell.current_angle = FromDegrees(cell.first_angle);
    }
    return true;
}

void CBasRelief::TurnGroup(int group) {
    if (group > static_cast<int>(Cells().size())) {
        return;
    }
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex != group) {
            continue;
        }
        if (cell.rotate != 0.0f) {
            cell.current_angle -= m_step;
            if (cell.current_angle < 0.0f) {
                cell.current_angle += kTurnF;
            }
        } else {
            cell.current_angle += m_step;
        }
        // Stands after both branches on purpose: adding a full turn to a tiny negative angle can
        // round to exactly kTurnF, which has to become 0 as well.
        if (cell.current_angle >= kTurnF) {
            cell.current_angle -= kTurnF;
        }
    }
}

void CBasRelief::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    if (!Pressed()) {
        return;
    }
    m_picked = PickCell(MousePosition(), nullptr);
    if (m_picked == nullptr) {
        return;
    }
    // need_state names a second group that turns along with the picked one; 0 means none, and the
    // tile's own group would turn twice.
    const int partner = m_picked->need_state;
    TurnGroup(m_picked->mutex);
    if (partner != 0) {
        TurnGroup(partner);
    }
}

void CBasRelief::RenderBackground() {
    CTemplatePuzzleGame::RenderBackground();
    bool all = true;
    for (const TSpriteStates& cell : Cells()) {
        // The wanted angle is compared with the reading, not with true degrees, so a tile meant to
        // stand at 45° needs 44 in the description.
        all = all && ReliefReading(cell.current_angle) == cell.angles;
    }
    m_fieldSolved = all;
}

// --- CClock -----------------------------------------------------------------------------

TSpriteStates* CClock::HandCell(int hand, int hour) {
    int seen = 0;
    for (TSpriteStates& cell : Cells()) {
        // The count goes up only on cells of this hand, so their order in the description gives
        // the hour: the third one shows 3. Hour 0, or one past the last cell, finds nothing.
        if (cell.mutex == hand && ++seen == hour) {
            return &cell;
        }
    }
    return nullptr;
}

bool CClock::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    if (PointCount() == 0) {
        g_hge->System_Log("Clock: the description \"%s\" gives no start hours; both hands stay hidden", path);
    }
    const hgeVector start = PointCount() > 0 ? PointAt(0) : hgeVector();
    m_hourValue = static_cast<int>(std::trunc(start.x));
    m_minuteValue = static_cast<int>(std::trunc(start.y));
    for (TSpriteStates& cell : Cells()) {
        // A hand has a separate cell for each hour. All are switched off first, then the loop
        // below switches on the one for each start hour.
        if (cell.mutex == kHourHand || cell.mutex == kMinuteHand) {
            cell.input_enabled = false;
        }
        if (cell.mutex == kHourHand) {
            m_centre = cell.position;
        }
    }
    for (const auto& [hand, hour] : {std::pair{kHourHand, m_hourValue}, std::pair{kMinuteHand, m_minuteValue}}) {
        if (TSpriteStates* shown = HandCell(hand, hour)) {
            shown->input_enabled = true;
        }
    }
    return true;
}

int CClock::HourUnderMouse() const {
    return ClockHourAt(ScreenAngle(m_centre, m_mouse));
}

void CClock::TakeHand() {
    for (TSpriteStates& cell : Cells()) {
        const bool hand = cell.mutex == kHourHand || cell.mutex == kMinuteHand;
        // Cells of the other hours lie unused on the dial, and input_enabled keeps them from being
        // taken. Where both hands are hit, the earlier cell wins.
        if (hand && cell.input_enabled && HitTestCell(&cell, nullptr, &m_mouse, false)) {
            m_dragged = &cell;
            m_lastHour = HourUnderMouse();
            m_draggedHand = cell.mutex;
            m_state = 1;
            return;
        }
    }
}

void CClock::DragHand() {
    const int hour = HourUnderMouse();
    (m_draggedHand == kHourHand ? m_hourValue : m_minuteValue) = hour;
    // The hand jumps from hour to hour: on entering a new sector the old cell is switched off and
    // that hour's cell takes over the drag. If it is missing, the drag goes on without a cell
    // until an hour that has one.
    if (hour != m_lastHour) {
        TSpriteStates* shown = HandCell(m_draggedHand, hour);
        if (m_dragged != nullptr) {
            m_dragged->input_enabled = false;
        }
        if (shown != nullptr) {
            shown->input_enabled = true;
        }
        m_dragged = shown;
        m_lastHour = hour;
    }
    if (!Released()) {
        return;
    }
    m_state = 0;
    m_dragged = nullptr;
    m_draggedHand = -1;
    m_lastHour = 0;
    // The second "points" entry is the wanted time, with the minute hand given as an hour too: a
    // quarter past four is (4, 3).
    m_fieldSolved = PointCount() >= 2 && static_cast<float>(m_hourValue) == PointAt(1).x &&
                    static_cast<float>(m_minuteValue) == PointAt(1).y;
}

void CClock::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    m_mouse = MousePosition();
    if (m_state == 0) {
        if (Held()) {
            TakeHand();
        }
        return;
    }
    DragHand();
}

// --- CDoorAdel --------------------------------------------------------------------------

bool CDoorAdel::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    for (TSpriteStates& cell : Cells()) {
        cell.current_angle = FromDegrees(cell.first_angle);
    }
    return true;
}

void CDoorAdel::TakeDial() {
    // Later cells are asked first, so they win where dials overlap. The point is turned back for
    // each dial separately, as each has its own angle.
    for (auto cell = Cells().rbegin(); cell != Cells().rend(); ++cell) {
        if (cell->mutex == kDial && PickCell(TurnedBackPoint(*cell, m_mouse), &*cell) != nullptr) {
            m_dragged = &*cell;
            m_state = 1;
            return;
        }
    }
}

void CDoorAdel::TurnDial() {
    if (m_dragged != nullptr && m_mouse != m_previousMouse) {
        const hgeVector centre = FieldOrigin() + m_dragged->position;
        double now = ScreenAngle(centre, m_mouse);
        double before = ScreenAngle(centre, m_previousMouse);
        // Across the 0° line the two angles are compared as one continuous turn.
        if (now < kHalfTurn / 2.0 && before > 3.0 * kHalfTurn / 2.0) {
            // From 355° to 5° the mouse moved forward, but 5 is less than 355; as 365 it compares
            // the right way.
            now += kWholeTurn;
        }
        if (before < kHalfTurn / 2.0 && now > 3.0 * kHalfTurn / 2.0) {
            before += kWholeTurn;
        }
        // Only the direction counts: any movement round the centre turns the dial by m_turnStep,
        // about 1.7°, however far the mouse went. The angle may leave the range of one turn until
        // the release folds it.
        if (now > before) {
            m_dragged->current_angle += m_turnStep;
        } else if (now < before) {
            m_dragged->current_angle -= m_turnStep;
        }
    }
    if (Released()) {
        m_state = 0;
        m_fieldSolved = DialsInWindows();
        m_dragged = nullptr;
    }
}

bool CDoorAdel::DialsInWindows() {
    if (PointCount() == 0) {
        return false;
    }
    bool all = true;
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kDial) {
            // The call stands before "&& all" so that it runs for each dial, even after one has
            // failed, because it also folds the angle.
            all = DialInWindow(&cell.current_angle, cell.angles, PointAt(0).x, PointAt(0).y) && all;
        }
    }
    return all;
}

void CDoorAdel::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    m_mouse = MousePosition();
    if (m_state == 0) {
        if (Held()) {
            TakeDial();
        }
    } else {
        TurnDial();
    }
    // Stored last, and also while no dial is held, so TurnDial compares with the previous Update
    // from the first moment of a drag.
    m_previousMouse = m_mouse;
}

// --- CLockGate --------------------------------------------------------------------------

void CLockGate::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    // State 1 waits for the release, so one press turns one disc by one step, and the discs are
    // judged when the button comes up.
    if (m_state == 1) {
        if (Released()) {
            m_state = 0;
            m_fieldSolved = DiscsRight();
        }
        return;
    }
    if (!Pressed()) {
        return;
    }
    const hgeVector mouse = MousePosition();
    for (TSpriteStates& cell : Cells()) {
        if ((cell.mutex == kDiscOne || cell.mutex == kDiscTwo) && TurnedBackHit(cell, LookPicture(cell, 0), mouse)) {
            // The full turn here is eight steps of 0.785, which is 6.28 and not 2π, in keeping
            // with DiscReading's 3.14.
            const long double full = static_cast<long double>(kDiscPositions) * m_step;
            cell.current_angle += m_step;
            if (static_cast<long double>(cell.current_angle) >= full) {
                cell.current_angle = static_cast<float>(cell.current_angle - full);
            }
            m_state = 1;
            return;
        }
    }
}

bool CLockGate::DiscsRight() {
    TSpriteStates* discs[2] = {nullptr, nullptr};
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kDiscOne || cell.mutex == kDiscTwo) {
            discs[cell.mutex - kDiscOne] = &cell;
        }
    }
    if (PointCount() == 0 || discs[0] == nullptr || discs[1] == nullptr) {
        return false;
    }
    const int quarter = 90;
    // Only the remainder of a quarter turn counts: readings of 45 and 135 both give 45 and are
    // equally right.
    return DiscReading(discs[0]->current_angle) % quarter == static_cast<int>(std::trunc(PointAt(0).x)) &&
           DiscReading(discs[1]->current_angle) % quarter == static_cast<int>(std::trunc(PointAt(0).y));
}

// --- CSphere ----------------------------------------------------------------------------

bool CSphere::LoadDescription(const char* path) {
    if (!CTemplatePuzzleGame::LoadDescription(path)) {
        return false;
    }
    // The step comes from the description in radians; without a "points" entry it is 0 and clicks
    // leave the tiles as they are.
    m_step = PointCount() > 0 ? PointAt(0).x : 0.0f;
    return true;
}

void CSphere::Update(float dt) {
    CTemplatePuzzleGame::Update(dt);
    if (Pressed()) {
        const hgeVector mouse = MousePosition();
        for (TSpriteStates& cell : Cells()) {
            hgeSprite* picture = cell.mask_sprite != nullptr ? cell.mask_sprite : FirstPicture(cell);
            if (cell.mutex < kSphereTiles && TurnedBackHit(cell, picture, mouse)) {
                cell.current_angle += m_step;
                if (cell.current_angle >= kTurnF) {
                    cell.current_angle -= kTurnF;
                }
                // One click turns one tile, the first that is hit, even where tiles overlap.
                break;
            }
        }
    }
    if (Released()) {
        m_fieldSolved = AllUpright();
    }
}

bool CSphere::AllUpright() {
    bool all = true;
    for (const TSpriteStates& cell : Cells()) {
        const int reading = DiscReading(cell.current_angle);
        if (cell.mutex < kSphereTiles) {
            // A tile with need_state 0 may also stand upside down. With a step of 1.57 from 0, two
            // clicks give 3.14 and read 180, and four give 6.28, which is below kTurnF and not
            // folded, but reads 360 and so 0.
            all = all && (reading == 0 || (reading == 180 && cell.need_state == 0));
        }
    }
    return all;
}
