/*
 * Draws the progress map: clouds over groups not yet open, level points, and a completion bar for
 * the group under the mouse. Load fetches the sprites, the buttons and the points, which are keyed
 * by part. Show fills in the profile's texts and passes requested_group to SelectGroup, which sets
 * the start and target values of the cloud and the points. Update moves those values and picks the
 * hovered group, and Render only reads the results. Groups count from 0 but parts from 1, so the
 * points of group g are under part g + 1.
 */
#include "dialogs/global_map_dialog.h"
#include "gui/gui_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/engine/number_format.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "dialogs/control_text.h"
#include "dialogs/dialog_helpers.h"
#include "dialogs/globals.h"
#include "dialogs/physics_progress.h"
#include "engine/hge.h"
#include "gui/gui_layer.h"
#include "gui/text.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "scenes/wide_text.h"
#include "services/media/approach.h"

namespace {

constexpr int kMainMenu = 1;
constexpr const char* kLevelsFile = "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml";
constexpr int kLastGroup = CGlobalMapDialog::kGroups - 1;

// Where each group's cloud sits and its bar is anchored, and which way its cloud flies off.
constexpr hgeVector kGroupPlaces[CGlobalMapDialog::kGroups] = {
    {230.0f, 418.0f}, {581.0f, 418.0f}, {65.0f, 122.0f}, {390.0f, 122.0f}, {730.0f, 122.0f}};
constexpr int kCloudDirections[CGlobalMapDialog::kGroups] = {0, 1, 0, 0, 1};
// Left of even kCloudGoneLeft, so a cloud that has nothing to cover is drawn out of sight.
constexpr hgeVector kParkedCloud{-1000.0f, 0.0f};
constexpr float kCloudGoneLeft = -300.0f;
constexpr float kCloudGoneRight = 2000.0f;
constexpr float kCloudSpeed = 100.0f;
constexpr float kPointsSpeed = 50.0f;
// The bar's back sits this far from the group's anchor; its segments start at kSegmentsAt
// within it, kSegmentStep apart.
constexpr hgeVector kBarOffset{-115.0f, 15.0f};
constexpr hgeVector kSegmentsAt{33.0f, 50.0f};
constexpr float kSegmentStep = 28.0f;
// The fraction of a group done, in percent, times this gives the filled segments.
constexpr double kSegmentsPerPercent = 0.14000000059604645;

// A missing parent, a missing child and text that is not a number all read as 0.
int AtoiText(const TiXmlElement* parent, const char* name) {
    const char* text = parent != nullptr ? ChildText(*parent, name) : nullptr;
    return text != nullptr ? std::atoi(text) : 0;
}

// Accepts null, so a sprite that failed to load is left out without a check at each call.
void Draw(hgeSprite* sprite, const hgeVector& at) {
    if (sprite != nullptr) {
        sprite->Render(at.x, at.y);
    }
}

hgeSprite* GlobalSprite(const char* name) {
    return g_resourceManager != nullptr ? g_resourceManager->GetSprite(name) : nullptr;
}

}  // namespace

CGlobalMapDialog::~CGlobalMapDialog() {
    // Load subscribes with this pointer, which must not stay in the dispatcher after the dialog is
    // gone.
    g_eventDispatcher.RemoveSubscriber(this);
}

bool CGlobalMapDialog::Load() {
    CXDialog::Load();
    cloud_sprite = GlobalSprite("spt_cloud");
    point_sprite = GlobalSprite("spt_circle_point");
    tiny_point_sprite = GlobalSprite("spt_circle_point_tiny");
    SubscribeButton("Help", OnHelp);
    SubscribeButton("Menu", OnMenu);
    // The control's own text is the prefix, but FillProfileTexts overwrites it with prefix and
    // score. It is therefore taken only while the global is empty; reading it again after that
    // could put an old score into the prefix.
    if (auto* scores = dynamic_cast<CText*>(FindChild("scores_text"));
        scores != nullptr && g_scoresPrefix.empty()) {
        g_scoresPrefix = scores->text;
    }
    bar_back = GlobalSprite("spt_completed_back");
    bar_blue = GlobalSprite("spt_completed_blue");
    bar_red = GlobalSprite("spt_completed_red");
    group_buttons.clear();
    for (int button = 1; button <= kGroups; ++button) {
        // A button that is not found still takes its slot, so index i stays group i, with control
        // number i + 1; UpdateHover skips the null.
        group_buttons.push_back(FindChild(NumberedControlName("b", button).c_str()));
    }
    if (!ReadMainMapLevels(kLevelsFile)) {
        g_hge->System_Log("Progress map: no level points from \"%s\"", kLevelsFile);
    }
    return true;
}

void CGlobalMapDialog::SubscribeButton(const char* name, void (*handler)(void*, void*)) {
    if (CBaseGui* button = FindChild(name)) {
        g_eventDispatcher.Subscribe(0, kGuiClick, button, this, handler);
    }
}

bool CGlobalMapDialog::ReadMainMapLevels(const char* path) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, path, "MainMapLevels", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    // Cleared only after the file has opened, so a failed read leaves the earlier points in place.
    level_points.clear();
    for (const TiXmlElement* level = root->FirstChildElement("level"); level != nullptr;
         level = level->NextSiblingElement("level")) {
        const TiXmlElement* coords = level->FirstChildElement("coords");
        // The points of a part keep their file order, which is the order in which RenderPoints
        // reveals them.
        level_points[AtoiText(level, "part")].push_back({static_cast<float>(AtoiText(coords, "x")),
                                                         static_cast<float>(AtoiText(coords, "y")),
                                                         AtoiText(level, "num")});
    }
    return true;
}

void CGlobalMapDialog::Show() {
    CXDialog::Show();
    cloud_moving = false;
    FillProfileTexts();
    // Reads requested_group and animate, so both must be set before Show.
    SelectGroup(requested_group);
}

void CGlobalMapDialog::FillProfileTexts() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    SetControlText(FindChild("name_text"), profile->name);
    SetControlText(FindChild("rank_text"), WideFromAnsi(profile->rankTitle));
    SetControlText(FindChild("scores_text"), FormatTextW(L"%ls %ls", g_scoresPrefix.c_str(),
                                                         FormatThousands(profile->totalScore).c_str()));
}

// Group 5, which the physics mode asks for once the last group is done, has every group
// open: no cloud of the tables covers it or flies off it.
void CGlobalMapDialog::SelectGroup(int g) {
    // kGroups itself is accepted as the state with all groups open; other values out of range fall
    // back to group 0.
    group = g >= 0 && g <= kGroups ? g : 0;
    const bool clouded = group < kGroups;
    // With animate the cloud starts on the group being opened and flies off; without it the group
    // is uncovered from the start.
    cloud_pos = animate && clouded ? kGroupPlaces[group] : kParkedCloud;
    cloud_direction = clouded ? kCloudDirections[group] : 0;
    points_moving = true;
    cloud_moving = animate;
    const std::vector<LevelPoint>* points = PartPoints(group + 1);
    const int count = points != nullptr ? static_cast<int>(points->size()) : 0;
    // The target is an index, not a count: 12 points give 11, and a part without points gives -1,
    // which RenderPoints draws as nothing.
    points_target = static_cast<float>(count - 1);
    points_shown = animate ? 0.0f : points_target;
}

const std::vector<CGlobalMapDialog::LevelPoint>* CGlobalMapDialog::PartPoints(int part) const {
    const auto found = level_points.find(part);
    return found != level_points.end() ? &found->second : nullptr;
}

void CGlobalMapDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (cloud_moving) {
        // Direction 0 leaves to the left, the other to the right; only x changes, so the cloud
        // keeps its height.
        const float gone = cloud_direction == 0 ? kCloudGoneLeft : kCloudGoneRight;
        cloud_moving = ApproachValueSnap(&cloud_pos.x, &gone, kCloudSpeed);
    }
    if (points_moving) {
        points_moving = ApproachValue(&points_shown, points_target, kPointsSpeed);
    }
    UpdateHover();
}

void CGlobalMapDialog::UpdateHover() {
    // Cleared on each update, so the bar disappears as soon as the mouse leaves the buttons;
    // hovered_group may keep an old value meanwhile.
    bar_shown = false;
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const CGuiLayer* children = ChildLayer();
    // The buttons are tested in their layer's coordinates, so both the dialog's position and the
    // layer's offset come off the mouse position.
    const hgeVector inLayer = mouse - pos - (children != nullptr ? children->offset : hgeVector());
    // Only open groups react: group 2 tests buttons 0 to 2, and group 5 is held to 4. With no
    // buttons the limit is -1 and the loop does not run.
    const int last = std::min({group, kLastGroup, static_cast<int>(group_buttons.size()) - 1});
    for (int i = 0; i <= last; ++i) {
        CBaseGui* button = group_buttons[static_cast<size_t>(i)];
        if (button != nullptr && button->HitTest(inLayer)) {
            hovered_group = i;
            bar_shown = true;
            CountBarSegments();
            return;
        }
    }
}

// Without enough levels for five groups nothing of the bar is filled.
void CGlobalMapDialog::CountBarSegments() {
    PhysicsLevelProgress progress;
    if (!RunningLevelProgress(&progress)) {
        return;
    }
    // Also guards the divisions by per below.
    if (progress.per <= 0) {
        bar_segments = 0;
        return;
    }
    // Integer division gives the group the player has reached. With per 10 and index 23 that is 2,
    // so hovering over group 1 shows a full bar.
    if (progress.index / progress.per > hovered_group) {
        bar_segments = kBarSegments;
        return;
    }
    // Share of the current group done: with per 10, index 23 and group 2 it is (23 - 20) / 10, or
    // 30 percent.
    const auto percent =
        static_cast<float>(static_cast<double>(progress.index - progress.per * progress.group) /
                           static_cast<double>(progress.per) * 100.0);
    // Cut down to whole segments: 30 percent gives 4.2 and so 4. A group still in progress that
    // reaches the full count is shown one short, which keeps a full bar for finished groups.
    const int filled = static_cast<int>(percent * kSegmentsPerPercent);
    bar_segments = std::clamp(filled == kBarSegments ? kBarSegments - 1 : filled, 0, kBarSegments);
}

void CGlobalMapDialog::Render() {
    CXDialog::Render();
    // Without the cloud sprite the points and the bar are skipped too, leaving just the dialog's
    // controls.
    if (cloud_sprite == nullptr) {
        return;
    }
    RenderClouds();
    RenderPoints();
    RenderBar();
}

void CGlobalMapDialog::RenderClouds() {
    // With group 2 open, clouds stay on groups 3 and 4; the one flying off group 2 is drawn
    // separately from cloud_pos.
    for (int covered = group + 1; covered < kGroups; ++covered) {
        Draw(cloud_sprite, kGroupPlaces[covered]);
    }
    Draw(cloud_sprite, cloud_pos);
}

void CGlobalMapDialog::RenderPoints() {
    // Parts up to group belong to the groups before the current one, so all their points are drawn
    // at once.
    for (int part = 0; part <= group; ++part) {
        if (const std::vector<LevelPoint>* points = PartPoints(part)) {
            for (const LevelPoint& point : *points) {
                Draw(tiny_point_sprite, {point.x, point.y});
            }
        }
    }
    const std::vector<LevelPoint>* opening = PartPoints(group + 1);
    // The fraction is dropped, so points appear one at a time: 3.7 shows indexes 0 to 3.
    const int last = static_cast<int>(points_shown);
    if (opening == nullptr || last < 0) {
        return;
    }
    const int count = static_cast<int>(opening->size());
    for (int i = 0; i <= last && i < count; ++i) {
        Draw(tiny_point_sprite, {(*opening)[static_cast<size_t>(i)].x, (*opening)[static_cast<size_t>(i)].y});
    }
    // The larger marker goes over the newest visible point and moves along with the reveal.
    if (last < count) {
        Draw(point_sprite,
             {(*opening)[static_cast<size_t>(last)].x, (*opening)[static_cast<size_t>(last)].y});
    }
}

void CGlobalMapDialog::RenderBar() {
    if (!bar_shown || bar_back == nullptr || bar_blue == nullptr || bar_red == nullptr || hovered_group < 0 ||
        hovered_group >= kGroups) {
        return;
    }
    // For group 0 the back is at (115, 433) and the first segment at (148, 483); segment 3 is 84
    // further right, at x 232.
    const hgeVector origin = kGroupPlaces[hovered_group] + kBarOffset;
    Draw(bar_back, origin);
    const int filled = std::clamp(bar_segments, 0, kBarSegments);
    for (int i = 0; i < filled; ++i) {
        Draw(bar_blue, origin + kSegmentsAt + hgeVector(kSegmentStep * static_cast<float>(i), 0.0f));
    }
    // One red segment marks the next one to fill: after 4 blue ones it takes index 4. A full bar
    // has no place left for it.
    if (filled < kBarSegments) {
        Draw(bar_red, origin + kSegmentsAt + hgeVector(kSegmentStep * static_cast<float>(filled), 0.0f));
    }
}

void CGlobalMapDialog::OnHelp(void*, void*) {
    ShowLayerDialog(kPhysicsLayer, "help_global");
}

void CGlobalMapDialog::OnMenu(void*, void*) {
    g_sceneManager.SetScene(kMainMenu, false);
}
