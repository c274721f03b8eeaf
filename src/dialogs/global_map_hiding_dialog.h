// The global map of the hidden-object screen ("global_map_dialog" of layer 2): one room of the
// current player block, its entries (one per sub-location) drawn by state with their names,
// transitions to other rooms, the passed-level sprites, a layered movie and, on a first
// visit, a dimmed hint. While it is open the HUD panel shows its map mode. It closes behind
// a fade to black, and carries the end of a location on to the next one (end comics, the
// next-location scene or, after the last location, the main menu).
#pragma once

#include <vector>

#include "data/records/global_map_desc.h"
#include "data/records/location_desc.h"
#include "gui/dialog.h"
#include "services/media/black_blender.h"

class CLayeredMovie;
class hgeResourceManager;
class hgeSprite;

class CGlobalMapHidingDialog : public CXDialog, public CBlackBlender {
public:
    enum EndComicsState { kEndComicsNone = 0, kEndComicsShowing = 2 };

    ~CGlobalMapHidingDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    // Starts the fade to black; the dialog really closes with the result once it is black.
    void Close(int result) override;
    void Show() override;

    // The room of the current player block that the profile saved, from the location and its
    // resources; nothing without a profile.
    void ShowLocationEnd(const TLocation& locationDesc, hgeResourceManager* resources);
    // The HUD panel in its map mode or back in its play mode; nothing without a panel.
    void UpdateHud(bool mapMode);

    // The end dialog was closed: the end comics, or the next location at once.
    void ShowEndComics();
    void OnEndComicsClosed();
    // Every sub-location of the location copy is finished in the player's progress.
    [[nodiscard]] bool IsLocationFinished() const;
    // The end dialog over the map once the location is finished (not in free play) and the
    // map has faded in.
    void ShowEndDialogWhenFinished();
    // Fades to black and then leaves for the next location (or the main menu).
    void GoToNextLocation();
    // The fade has reached black.
    void OnMapFadedBlack();

    TLocation location;  // copied in by the controller before every Show
    std::vector<TLevelSprite> level_sprites;
    CBaseGui* hud_panel = nullptr;  // "right_menu"; set by the controller, may be null
    CBaseGui* name_label = nullptr;
    CXDialog* end_dialog = nullptr;
    bool was_pressed = false;
    bool show_hint = false;
    int hint_animation = -1;
    hgeSprite* hint_sprite = nullptr;
    float hint_alpha = 0.0f;
    bool go_next = false;
    int close_result = 0;
    int arrow_animation = -1;
    CLayeredMovie* map_movie = nullptr;  // owned
    int end_comics_state = kEndComicsNone;
    bool end_dialog_pending = false;  // set by Show when every place is finished
    // Set while a close with cancel fades: the controller then takes over this fade's alpha.
    bool closed_with_cancel = false;

protected:
    // The visit key of the location copy and the current player block.
    [[nodiscard]] std::string VisitKey() const;

private:
    [[nodiscard]] bool LoadMapLevelSprites(const char* path, hgeResourceManager* resources);
    void ResolveTransitions(const std::vector<TGlobalMapDesc>& rooms, const TLocation& locationDesc,
                            hgeResourceManager* resources);
    void ShowLevelBackground();
    void RestartMapMovie();
    void ReadEntryStates(hgeResourceManager* resources);
    void UpdateTransitions(float dt, const hgeVector& mouse, bool down);
    void PressEntry(const hgeVector& mouse);
    void ShowFinishTexts(const TGlobalMapSub& entry);
    void CloseWithoutMap();
    void LeaveLocation();
    void UpdateHudTexts();
    void RenderEntries(const TGlobalMapSub* hovered);
    void RenderEntryLabel(const TGlobalMapSub& entry, const TStateGlobalSub& state);
    void RenderLevelSprites();
    void RenderHint();
    void RenderFade();
    void ReleaseTransitionParticles();
    static void FadedBlack(void* sender, void* dialog);
    static void EndDialogClosed(void* sender, void* dialog);
    static void EndComicsClosed(void* sender, void* dialog);
};

// The entry's box (position, with the rect's right and bottom as width and height) holds
// the point.
[[nodiscard]] bool InsideEntryBox(const TGlobalMapSub& entry, float x, float y);
// The first entry of the room whose box holds the point; null when none.
[[nodiscard]] TGlobalMapSub* HitTestMapEntry(float x, float y);
// The inactive state when the entry is not available, the hover state when it is not
// finished and the mouse is over its box, else the general state.
[[nodiscard]] const TStateGlobalSub* ChooseEntryState(const TGlobalMapSub& entry);
