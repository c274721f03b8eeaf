// The location map of the hidden-object screen ("map_dialog"): the places (games) of the
// current sub-location, each drawn with the node picture its state chooses. Hovering a
// place makes it glow and shows its description at the pointer; clicking a visited place
// closes the map and sends the player to that game. The controller fills it from the
// location's map file and resources before showing it.
// Page 0 of the map describes the dialog itself (the controller applies it); pages 1 on
// are the places, each page's block number being a game number. A page's nodes by index:
// 0 default, 1 hovered, 2 hint, 3 hint hovered, 4 locked, 5 current game, 6 hit area.
#pragma once

#include <vector>

#include "core/engine/vector.h"
#include "data/records/notepad_desc.h"
#include "gui/dialog.h"

class CText;
class hgeResourceManager;
class hgeSprite;

class CMapDialog : public CXDialog {
public:
    enum Node {
        kDefault = 0,
        kHovered = 1,
        kHint = 2,
        kHintHovered = 3,
        kLocked = 4,
        kCurrent = 5,
        kHitArea = 6
    };
    static constexpr float kGlowAlpha = 73.0f;

    // What the map knows of a place while it is shown, beside its page.
    struct Place {
        std::vector<hgeSprite*> sprites;  // per node; null where the resources lack the name
        hgeSprite* last_drawn = nullptr;
        float glow = 0.0f;  // 0 to kGlowAlpha
        int hover_node = 0;
        bool hovered = false;
        bool available = false;  // the current game can lead the player there
        bool hint = false;       // a hint object waits there
        bool visited = false;
    };

    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    void Show() override;

    // A copy of the map; the resources stay the caller's.
    void SetNotePad(const TNodePad& notepad, hgeResourceManager* mapResources);

    // With find given: the node showing that sprite, and its position; null when none has
    // it. Otherwise the node the place's state chooses; null without nodes, for a place not
    // visited, and for a locked place without its locked node. A node past the page's nodes
    // falls back to node 0.
    [[nodiscard]] hgeSprite* PageSprite(size_t page, hgeVector* position, hgeSprite* find) const;
    // The hit-area node when the page has one with a sprite (position left alone), else
    // PageSprite's choice.
    [[nodiscard]] hgeSprite* PageHoverSprite(size_t page, hgeVector* position) const;
    // The first node with a sprite; null without nodes or for a place not visited.
    [[nodiscard]] hgeSprite* FirstNodeSprite(size_t page) const;
    // Whether the current game finds a hint object in that game; for its own game it picks
    // its next hint afresh.
    [[nodiscard]] static bool HasHintInPage(int blockNum);
    // The current game, and the games the sub-location's saved state lists.
    [[nodiscard]] static bool IsPageVisited(int blockNum);

    TNodePad map;
    std::vector<Place> places;  // one per page of the map; the dialog's page 0 is none
    hgeResourceManager* resources = nullptr;
    int debug_page = -1;  // the page the arrow keys move, -1 none
    CText* desc_text = nullptr;
    hgeVector desc_offset;
    int current_page = -1;
    CBaseGui* ok_button = nullptr;
    int current_game = -1;
    bool picked = false;

private:
    void PreparePlaces();
    void FindCurrentPage();
    void MoveDebugPage();
    // True when the page was picked and the map closes.
    bool UpdatePlace(size_t page, const hgeVector& mouse, bool left, bool right, float dt);
    void Pick(size_t page, float dt);
    void RenderPlace(size_t page);
    void RenderDescription();
};
