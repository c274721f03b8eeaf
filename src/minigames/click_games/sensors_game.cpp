/*
 * Sends a runner along a path past sensors that catch it while their needles stand inside a danger
 * range. Picking handles in pairs exchanges whole modules and so decides which needle a sensor
 * follows. OnCellAction moves m_runState between idle, running and paused; Update acts on it once
 * a frame, and a running frame moves the runner, turns the needles and then asks the sensors. A
 * finished run goes straight back to idle, a caught one after a short wait, and there ResetRun
 * puts runner and needles back to the start.
 */
#include "minigames/click_games/sensors_game.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/approach.h"
#include "services/media/sound_play.h"
#include "services/media/theora_object.h"

namespace {

enum SensorRole { kSensor = 0, kHandle = 1, kButton = 2, kNeedle = 3, kPart4 = 4, kPart5 = 5, kRunner = 10 };
enum SensorLook { kLookIdle = 0, kLookHovered = 1, kLookSelected = 5 };

constexpr int kShuffleSwaps = 30;
constexpr float kCaughtDelay = 0.2f;
constexpr float kDangerMargin = 0.15f;
constexpr float kWrapTurn = 6.28f;
constexpr float kPixelsPerSpeed = 333.0f;
constexpr float kSensorSpinTarget = 10.0f;
// RotateCellToTarget turns by a thousandth of its speed per second.
constexpr float kRotateSpeedScale = 1000.0f;

// second_mutex is the module number that a handle shares with its needle and parts. A module
// without such a cell gives null, which the callers allow for.
TSpriteStates* ModuleCell(const std::vector<TSpriteStates*>& cells, int module) {
    const auto found = std::ranges::find(cells, module, &TSpriteStates::second_mutex);
    return found != cells.end() ? *found : nullptr;
}

const TUniVec* FirstEntry(const TSpriteStates* cell) {
    return cell != nullptr && !cell->int_vec_array.empty() ? &cell->int_vec_array.front() : nullptr;
}

void SwapPositions(TSpriteStates* a, TSpriteStates* b) {
    if (a != nullptr && b != nullptr) {
        std::swap(a->position, b->position);
    }
}

}  // namespace

CSensorsGame::CSensorsGame() = default;

// The run sound loops, so it could play on after the game is gone if it were not stopped here.
CSensorsGame::~CSensorsGame() {
    StopRunnerVideo();
    StopRunSound();
}

bool CSensorsGame::Init() {
    CFindWords::Init();
    static_cast<void>(FindCellByMutex(kRunner, &m_runner));
    static_cast<void>(CollectCellsByMutex(kButton, &m_buttons));
    static_cast<void>(CollectCellsByMutex(kSensor, &m_sensors));
    static_cast<void>(CollectCellsByMutex(kHandle, &m_handles));
    static_cast<void>(CollectCellsByMutex(kNeedle, &m_needles));
    static_cast<void>(CollectCellsByMutex(kPart4, &m_parts4));
    static_cast<void>(CollectCellsByMutex(kPart5, &m_parts5));
    // Matched to m_needles by index. Swapping modules exchanges positions and not list entries, so
    // the pairing holds.
    m_needleLeftovers.assign(m_needles.size(), 0.0f);
    for (TSpriteStates* handle : m_handles) {
        handle->fast_state_interpolate = true;
    }
    // A single handle still draws its pairs; with none the draw would index an empty list.
    const int handles = static_cast<int>(m_handles.size());
    // The shuffle uses the same routine as the player's clicks, so swaps can undo it. Drawing the
    // same handle twice changes nothing.
    for (int i = 0; i < kShuffleSwaps && handles > 0; ++i) {
        TSpriteStates* a = m_handles[static_cast<size_t>(g_hge->Random_Int(0, handles - 1))];
        TSpriteStates* b = m_handles[static_cast<size_t>(g_hge->Random_Int(0, handles - 1))];
        SwapModules(a, b);
    }
    if (m_buttons.size() != 2) {
        return false;
    }
    // Module number 0 marks the start button and another number the stop button.
    m_startButton = m_buttons[0]->second_mutex == 0 ? m_buttons[0] : m_buttons[1];
    const auto stop = std::ranges::find_if(m_buttons, [](const TSpriteStates* b) { return b->second_mutex != 0; });
    m_stopButton = stop != m_buttons.end() ? *stop : nullptr;
    ShowButtons(false);
    m_path.clear();
    const std::vector<TUniVec>& entries = m_wordsDesc.int_vec_array;
    // Entry 0 is a header that holds the origin, the runner's speed and the needles' rate; the
    // path itself begins at entry 1. With an origin of (100, 50) and segments of 40 by 30, an
    // entry of (3, 2) becomes (220, 110).
    const hgeVector origin = entries.empty() ? hgeVector() : entries.front().vec_value;
    for (size_t i = 1; i < entries.size(); ++i) {
        const auto column = static_cast<float>(static_cast<int>(entries[i].vec_value.x));
        const auto row = static_cast<float>(static_cast<int>(entries[i].vec_value.y));
        m_path.emplace_back(column * static_cast<float>(m_wordsDesc.width_segment) + origin.x,
                            row * static_cast<float>(m_wordsDesc.height_segment) + origin.y);
    }
    if (m_runner != nullptr && !m_path.empty()) {
        m_runner->position = m_path.front() + hgeVector(static_cast<float>(m_wordsDesc.width_segment) / 2.0f, 0.0f);
    }
    m_solved = false;
    m_runSound.name = m_wordsDesc.user_sound1;
    m_runSound.loop = true;
    const TUniVec* clip = FirstEntry(m_runner);
    m_videoOffset = clip != nullptr ? clip->vec_value : hgeVector();
    return true;
}

// Needles and parts swap places, and a handle follows its own base by the offset measured before
// the swap: a handle at (110, 60) with its base at (100, 50) lands at (310, 60) once that base has
// moved to (300, 50).
void CSensorsGame::SwapModules(TSpriteStates* a, TSpriteStates* b) {
    const int ia = a->second_mutex;
    const int ib = b->second_mutex;
    TSpriteStates* baseA = ModuleCell(m_parts4, ia);
    TSpriteStates* baseB = ModuleCell(m_parts4, ib);
    const hgeVector offsetA = baseA != nullptr ? a->position - baseA->position : hgeVector();
    const hgeVector offsetB = baseB != nullptr ? b->position - baseB->position : hgeVector();
    for (const std::vector<TSpriteStates*>* parts : {&m_needles, &m_parts4, &m_parts5}) {
        SwapPositions(ModuleCell(*parts, ia), ModuleCell(*parts, ib));
    }
    if (baseA != nullptr) {
        a->position = baseA->position + offsetA;
    }
    if (baseB != nullptr) {
        b->position = baseB->position + offsetB;
    }
    // Sensors stay in place and exchange module numbers instead, so a sensor follows the needle
    // that was moved in. Both are looked up before the exchange, since the lookup goes by that
    // very number.
    TSpriteStates* sensorA = ModuleCell(m_sensors, ia);
    TSpriteStates* sensorB = ModuleCell(m_sensors, ib);
    if (sensorA != nullptr && sensorB != nullptr) {
        std::swap(sensorA->second_mutex, sensorB->second_mutex);
    }
}

bool CSensorsGame::NeedleInDanger(const TSpriteStates* sensor) {
    const TSpriteStates* needle = ModuleCell(m_needles, sensor->second_mutex);
    const TUniVec* range = FirstEntry(needle);
    if (range == nullptr) {
        return false;
    }
    float low = range->float_value;
    float high = range->float_value2;
    float angle = needle->current_angle;
    // A range whose high end is below its low end runs through zero. The shift brings low to about
    // 0: for a range of 6.0 to 0.5 and a needle at 0.2, the values become about 0, 0.78 and 0.48,
    // which plain comparison can handle. Low first lands on kTwoPi, which is just above kWrapTurn
    // and therefore wraps.
    if (high < low) {
        const float shift = kTwoPi - low;
        for (float* value : {&low, &high, &angle}) {
            *value += shift;
            if (*value > kWrapTurn) {
                *value -= kWrapTurn;
            }
        }
    }
    // Danger begins a margin inside both ends: a range of 1.0 to 2.0 counts from above 1.15 to
    // below 1.85, and one narrower than 0.3 does not count at all.
    return angle - low > kDangerMargin && high - angle > kDangerMargin;
}

float CSensorsGame::RunnerSpeed() const {
    return m_wordsDesc.int_vec_array.empty() ? 0.0f : m_wordsDesc.int_vec_array.front().float_value;
}

void CSensorsGame::ShowButtons(bool running) {
    if (m_startButton != nullptr) {
        m_startButton->input_enabled = !running;
    }
    if (m_stopButton != nullptr) {
        m_stopButton->input_enabled = running;
    }
}

void CSensorsGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Cleared each frame, so the flag MoveRunner sets at the end of the path lasts until the next
    // Update.
    m_solved = false;
    switch (m_runState) {
        case kIdle: ResetRun(!down && m_leftWasDown); break;
        case kRunning: RunStep(dt); break;
        case kCaught:
            m_caughtTimer -= dt;
            if (m_caughtTimer <= 0.0f) {
                m_runState = kIdle;
            }
            break;
        // Paused: the start button shows, ready to resume, and runner and needles stand still
        // because RunStep is not called.
        default: ShowButtons(false); break;
    }
    m_leftWasDown = down;
}

// Idle: the runner waits at the start, the needles at their first angles; a click that no
// handle took drops the selection.
void CSensorsGame::ResetRun(bool newRelease) {
    m_caughtTimer = kCaughtDelay;
    StopRunSound();
    if (m_selectedHandle != nullptr && m_selectedHandle->display_mode == kLookSelected && newRelease) {
        m_selectedHandle->display_mode = kLookIdle;
        m_selectedHandle = nullptr;
    }
    ShowButtons(false);
    m_nextPoint = 1;
    if (m_runner != nullptr && !m_path.empty()) {
        m_runner->position = m_path.front() + hgeVector(static_cast<float>(m_wordsDesc.width_segment) / 2.0f, 0.0f);
    }
    for (TSpriteStates* needle : m_needles) {
        needle->current_angle = needle->target_angle = needle->rotate;
    }
    m_runnerLeftover = hgeVector();
    std::ranges::fill(m_needleLeftovers, 0.0f);
    StopRunnerVideo();
}

void CSensorsGame::RunStep(float dt) {
    if (m_video) {
        m_video->Update(dt);
    }
    ShowButtons(true);
    // The frame the runner reaches the end still turns the needles and asks the sensors.
    MoveRunner();
    // Turned after the move, so at a corner the needles already use the cell size of the new leg.
    // The sensors come last and judge both at their new places.
    SpinNeedles();
    if (RunnerCaught()) {
        // Sound and clip are left running here; ResetRun stops them once the wait is over and the
        // state is idle.
        m_runState = kCaught;
        m_caughtTimer = kCaughtDelay;
    }
}

void CSensorsGame::MoveRunner() {
    // Without a runner or a path the run ends unsolved, while a path of a single point counts as
    // finished at once.
    if (m_runner == nullptr || m_nextPoint < 0 || static_cast<size_t>(m_nextPoint) >= m_path.size()) {
        m_runState = kIdle;
        m_solved = m_runner != nullptr && !m_path.empty();
        return;
    }
    const hgeVector target = m_path[static_cast<size_t>(m_nextPoint)];
    hgeVector& at = m_runner->position;
    const float carried = m_runnerLeftover.Length();
    m_runnerLeftover = hgeVector();
    const hgeVector way = target - at;
    // Distance left over from the frame that reached the last point is spent first, along the new
    // leg, so corners cost no time: 3 pixels left over become 3 pixels towards the next point. The
    // cap keeps the runner from jumping past that point.
    if (carried > 0.0f && way.Length() > 0.0f) {
        at += way * (std::min(carried, way.Length()) / way.Length());
    }
    if (!ApproachPoint(&at, &target, RunnerSpeed(), &m_runnerLeftover)) {
        ++m_nextPoint;
    }
    if (static_cast<size_t>(m_nextPoint) >= m_path.size()) {
        m_runState = kIdle;
        m_solved = true;
    }
}

void CSensorsGame::SpinNeedles() {
    const int cellsPerTurn = m_wordsDesc.int_vec_array.empty() ? 0 : m_wordsDesc.int_vec_array.front().int_value;
    const bool horizontal = m_runner != nullptr && static_cast<size_t>(m_nextPoint) < m_path.size() &&
                            std::fabs(m_path[static_cast<size_t>(m_nextPoint)].y - m_runner->position.y) < 0.5f;
    const int cellSize = horizontal ? m_wordsDesc.width_segment : m_wordsDesc.height_segment;
    if (cellsPerTurn == 0 || cellSize == 0) {
        return;
    }
    const float perCell = kTwoPi / static_cast<float>(cellsPerTurn);
    // Ties the turning to the runner's progress: a needle whose float_value3 is 1 makes a full
    // turn while the runner crosses cellsPerTurn cells. At 4 cells a turn, speed 0.3 and cells of
    // 50 pixels, the runner covers about 2 cells a second and the needle turns about 3.14 radians.
    const float cellsPerSecond = RunnerSpeed() * kPixelsPerSpeed / static_cast<float>(cellSize);
    for (size_t i = 0; i < m_needles.size(); ++i) {
        TSpriteStates* needle = m_needles[i];
        const TUniVec* spin = FirstEntry(needle);
        if (spin == nullptr) {
            continue;
        }
        needle->current_angle += m_needleLeftovers[i];
        m_needleLeftovers[i] = 0.0f;
        needle->target_angle = spin->bool_value ? -kSensorSpinTarget : kSensorSpinTarget;
        const float speed = spin->float_value3 * perCell * cellsPerSecond;
        RotateCellToTarget(needle, speed * kRotateSpeedScale, &m_needleLeftovers[i]);
    }
}

bool CSensorsGame::RunnerCaught() {
    hgeSprite* picture = m_runner != nullptr && !m_runner->state_sprites.empty() ? m_runner->state_sprites.front() : nullptr;
    if (picture == nullptr) {
        return false;
    }
    hgeVector centre;
    // The runner is judged by the centre of its picture, so a sensor that touches just its edge
    // does not catch it.
    GetCellDrawPosition(m_runner, &centre, false);
    centre += hgeVector(picture->GetWidth() / 2.0f, picture->GetHeight() / 2.0f);
    return std::ranges::any_of(m_sensors, [&](TSpriteStates* sensor) {
        return NeedleInDanger(sensor) && HitTestCell(sensor, nullptr, &centre, false);
    });
}

bool CSensorsGame::IsCellActive(TSpriteStates* cell) {
    if (cell == nullptr) {
        return false;
    }
    // Handles answer while the run is idle or paused, so modules cannot change places under a
    // moving runner. Buttons answer here in every state; ShowButtons decides which of them is
    // enabled.
    if (cell->mutex == kHandle) {
        return m_runState == kIdle || m_runState == kPaused;
    }
    return cell->mutex == kButton;
}

void CSensorsGame::OnCellAction(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    TSpriteStates* cell = &Cells()[static_cast<size_t>(index)];
    if (m_runState == kCaught && cell != m_stopButton) {
        return;
    }
    if (cell == m_startButton) {
        // Resuming keeps m_nextPoint and the selected handle, whereas a start from idle goes back
        // to the first leg and drops the selection.
        if (m_runState == kPaused) {
            if (!m_video) {
                StartRunnerVideo();
            }
        } else {
            m_nextPoint = 1;
            if (m_selectedHandle != nullptr) {
                m_selectedHandle->display_mode = kLookIdle;
                m_selectedHandle = nullptr;
            }
            StartRunnerVideo();
        }
        m_runState = kRunning;
        PlayRunSound();
    } else if (cell == m_stopButton) {
        const bool paused = m_runState == kPaused;
        m_runState = paused ? kRunning : kPaused;
        if (paused) {
            PlayRunSound();
        } else {
            StopRunSound();
        }
    } else if (cell->mutex == kHandle) {
        ClickHandle(cell);
    }
}

void CSensorsGame::ClickHandle(TSpriteStates* handle) {
    // The release that took the handle must not drop the selection it makes.
    m_leftWasDown = false;
    // The first click selects a handle, a second on the same one drops the selection, and a click
    // on another swaps the two modules.
    if (m_selectedHandle == nullptr) {
        m_selectedHandle = handle;
        handle->display_mode = kLookSelected;
    } else if (m_selectedHandle == handle) {
        handle->display_mode = kLookHovered;
        m_selectedHandle = nullptr;
    } else {
        TSpriteStates* selected = std::exchange(m_selectedHandle, nullptr);
        selected->display_mode = handle->display_mode = kLookIdle;
        SwapModules(selected, handle);
        // After the swap the handle picked first stands where the click fell, so it takes the
        // hovered look.
        selected->display_mode = kLookHovered;
        selected->alpha = handle->alpha = 255.0f;
    }
}

void CSensorsGame::StartRunnerVideo() {
    StopRunnerVideo();
    const TUniVec* clip = FirstEntry(m_runner);
    if (clip == nullptr || clip->string_value.empty()) {
        return;
    }
    // A clip that does not open leaves no video: the runner's own picture then runs the path,
    // where a closed player kept in its place would leave the runner unseen.
    auto video = std::make_unique<CTheoraObject>();
    if (!video->Open(clip->string_value)) {
        return;
    }
    video->SetLoop(true);
    video->Play();
    video->Update(g_hge->Timer_GetDelta());
    m_video = std::move(video);
}

void CSensorsGame::StopRunnerVideo() {
    m_video.reset();
}

void CSensorsGame::PlayRunSound() {
    PlaySoundDesc(m_runSound);
}

// ResetRun makes this call on every idle frame, so it has to bear being repeated when nothing
// plays.
void CSensorsGame::StopRunSound() {
    StopSoundDesc(m_runSound, false);
}

void CSensorsGame::RenderBackground() {
    if (m_runner != nullptr) {
        // The clip replaces the runner's own picture, which is switched off for as long as a video
        // exists.
        m_runner->input_enabled = !m_video;
    }
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    // Drawn back to front: the needles lie over m_parts4 and under m_parts5, and the clip follows
    // on top of them.
    for (const std::vector<TSpriteStates*>* cells : {&m_sensors, &m_handles, &m_parts4, &m_needles, &m_parts5}) {
        for (TSpriteStates* cell : *cells) {
            RenderCell(cell, false);
        }
    }
    if (m_video && m_runner != nullptr) {
        const hgeVector at = m_puzzleDesc.field_data.position + m_runner->position + m_videoOffset;
        m_video->x = at.x;
        m_video->y = at.y;
        m_video->Render();
    }
}
