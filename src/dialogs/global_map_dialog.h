// The physics screen's progress map ("global_map_dialog" of layer 0): the five groups of
// physics levels on a drawn map. Clouds cover the groups not opened yet, and one flies off
// a group being opened; small points mark the levels of the opened groups, appearing one by
// one in the group being opened, and a larger point the current level; hovering an opened
// group's button shows its 14-segment completion bar. The level points come from
// "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml" (root "MainMapLevels", one "level"
// per point with "part", "num" and "coords" holding "x" and "y").
#pragma once

#include <map>
#include <vector>

#include "core/engine/vector.h"
#include "gui/dialog.h"

class hgeSprite;

class CGlobalMapDialog : public CXDialog {
public:
    static constexpr int kGroups = 5;
    static constexpr int kBarSegments = 14;

    struct LevelPoint {
        float x = 0.0f;
        float y = 0.0f;
        int num = 0;
    };

    ~CGlobalMapDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void Show() override;

    // The view of a group 0-5 (5: every group open, the points of part 6 being opened); any
    // other request shows the first.
    void SelectGroup(int g);
    // Through the file-system module only; false, with the points as they were, when the
    // file cannot be read or has another root.
    [[nodiscard]] bool ReadMainMapLevels(const char* path);
    // The filled segments of the bar of a hovered group (0-14) for the running level; the
    // bar as it was without one.
    void CountBarSegments();

    hgeSprite* cloud_sprite = nullptr;
    hgeSprite* point_sprite = nullptr;       // the current level
    hgeSprite* tiny_point_sprite = nullptr;  // every other level
    int group = 0;
    bool cloud_moving = false;
    bool points_moving = false;
    hgeVector cloud_pos;
    int cloud_direction = 0;                              // 0 flies left, 1 right
    int requested_group = 0;                              // set by the caller before Show
    std::map<int, std::vector<LevelPoint>> level_points;  // by part, in file order
    float points_shown = 0.0f;                            // index of the last point drawn of the shown group
    float points_target = 0.0f;
    bool animate = false;                  // set by the caller: the cloud flies off and the points appear
    std::vector<CBaseGui*> group_buttons;  // "b1" to "b5", null where missing
    bool bar_shown = false;
    hgeSprite* bar_back = nullptr;
    hgeSprite* bar_blue = nullptr;
    hgeSprite* bar_red = nullptr;
    int hovered_group = -1;
    int bar_segments = 0;

private:
    void SubscribeButton(const char* name, void (*handler)(void*, void*));
    void FillProfileTexts();
    void UpdateHover();
    [[nodiscard]] const std::vector<LevelPoint>* PartPoints(int part) const;
    void RenderClouds();
    void RenderPoints();
    void RenderBar();
    static void OnHelp(void* sender, void* dialog);
    static void OnMenu(void* sender, void* dialog);
};
