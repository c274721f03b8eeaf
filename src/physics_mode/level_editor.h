// The placement layer of the physics puzzle screen: the component list of instruments by
// category, dragging an instrument out of it into the world, the action ring of six buttons
// around the instrument just placed, the link mode, and (with the scene's editing switch) the
// designer's editor that lists every instrument, takes typed stock counts and saves the
// arranged level. It also steps the quest pointer.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "core/engine/vector.h"

struct b2Body;
struct TLevelQuest;
class CBaseGui;
class CBaseListBox;
class CListBoxBaseElement;
class CXDialog;

// Typed scene names become folder and file names: only ASCII letters, digits, '_' and '-'.
[[nodiscard]] bool IsSafeSceneName(const std::wstring& name);

class CLevelEditor {
public:
    static constexpr const char* kCategoriesFile = "data/scripts/game/Categories.xml";
    static constexpr const char* kButtonDescriptionsFile = "Data/Scripts/Descriptions/ButtonsDesc.xml";
    // The designer's saves go to "<user data>/data/Maps/<name>/<name>.xml".
    static constexpr const char* kSceneFolder = "data/Maps/";
    static constexpr float kRotationStep = 0.2617994f;  // 15 degrees

    enum Mode { kIdle = 0, kStart = 1, kCountEntry = 3, kLink = 6, kPlacing = 7 };
    enum RingState { kRingHidden = 0, kRingOpen = 1, kRingHeld = 2, kRingClosing = 3 };
    enum Action {
        kTakeBack = 0,
        kRotate = 1,
        kSwitchOn = 2,
        kSwitchOff = 3,
        kLinkAction = 4,
        kMirror = 5,
        kPlace = 6,
    };

    // Binds the GUI of layer 0, reads the catalogues and registers the mouse tools.
    void Init();
    // One frame: the quest pointer, the placement or link under way, the ring.
    void Update(float dt);
    // The red disc of the selected instrument's first area event; in designer mode the blue
    // disc of the level's goal.
    void Render();

    // Rebuilds "list_comp": the categories with stock (all with showAll) and the icons of the
    // open one.
    void FillComponentList(bool showAll);
    // Designer mode after a count change: the strip's labels, its exhausted entries dropped in
    // play mode.
    void RefreshComponentStrip();
    void StartQuest(const TLevelQuest& quest);

    void SelectBody(b2Body* body);
    // While the level runs the editor is not updated: the ring goes at once.
    void HideActionRing();
    // Only while idle or at the start; the quest pointer hears every action performed.
    void DoAction(int code, float angle, b2Body* body);
    // The selected instrument goes back into stock.
    void RemoveSelected();
    void RotateSelected(float angle);
    void MirrorTree(b2Body* body);
    void ResetStateTree(b2Body* body);
    void LinkTree(b2Body* body, bool begin);
    static void SetRotationTree(b2Body* body, float angle);
    // True when the body (null: the active tool's) overlaps a body and no chain is involved;
    // otherwise its position becomes the last free one.
    [[nodiscard]] bool CheckPlacement(b2Body* body);
    // OK of "save_scene_dialog": the designer's save (start mode) or the typed count.
    void OnSceneDialogClosed(CXDialog* dialog);
    // The designer asks to save: the text dialog opens for the scene's name while the save
    // can be taken (start mode, before any placement or count entry); otherwise a log line.
    void OfferSceneSave();

    // The scene's editing switch copies into both.
    bool editing = false;
    b2Body* selectedBody = nullptr;
    std::map<int, int> actionButtons;  // action index -> serial of the ring button
    int ringState = kRingHidden;
    float ringRadius = 1.0f;
    bool ringOvershoot = true;  // growing to 100 first
    hgeVector ringCentre;
    // Tech name -> (name, description) of "ButtonsDesc.xml".
    std::map<std::string, std::pair<std::string, std::string>> objectDescriptions;
    hgeVector lastFreePosition;
    bool showAll = false;
    CListBoxBaseElement* countEntry = nullptr;
    bool prevLeftButton = false;
    int linkClicks = 0;
    b2Body* placedBody = nullptr;
    bool stripArmed = true;
    int mode = kStart;

private:
    void LoadObjectDescriptions(const char* path);
    void SubscribeHandlers();
    void RegisterActionButton(const char* name, int index);
    [[nodiscard]] static CBaseListBox* ComponentList();
    [[nodiscard]] CBaseGui* ActionButton(int index) const;
    void RebuildList();
    void PerformAction(int code, float angle, b2Body* body);
    // The given body, else the active tool's, back at the last free position.
    void PlaceAtLastFreePosition(b2Body* body);

    void StartPlacement(CBaseListBox* list);
    void PlacingFrame(bool leftDown);
    void EndPlacement();
    void OnListPress(CBaseListBox* list);
    void OnListSelect(CBaseListBox* list);
    void LinkFrame(bool leftDown, bool rightDown);

    void StartClosing();
    void RestartGrowth();
    void UpdateActionRing(const hgeVector& mouse);
    void UpdateOpenRing(const hgeVector& mouse);
    void LayoutActionRing();
    void ShowActionButtons(bool show);
    void ShowRingToolTip(const hgeVector& mouse);
    // Approaches the radius to the target at the ring's speed; true on arrival.
    bool RingArrived(float target);
    static void ClearActiveTool();
    // Under "data/Maps/<name>/" of the user-data folder; a name that is not safe is refused.
    void SaveDesignedScene(const std::wstring& name);

    static void OnListPressEvent(void* sender, void* editor);
    static void OnListDragEvent(void* sender, void* editor);
    static void OnListSelectEvent(void* sender, void* editor);
    static void OnRingClick(void* sender, void* editor);
    static void OnActionToggledOff(void* sender, void* editor);
    static void OnSaveDialogOk(void* sender, void* editor);
};
