// The base of every control and dialog of a GUI layer: name, id and type, visibility and
// input switches, its own video, light animation, sounds and particle effects, a child
// layer of further controls moved with it, the appear fade, the glide between its home
// position and a target offset, the free-form keys of its GUI file, and the press events.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/records/sound_desc.h"
#include "gui/anim_object.h"
#include "gui/particle_layer.h"
#include "services/media/theora_object.h"

class CGuiLayer;

// The GUI events of group 0, sent with the control as sender.
enum GuiEvent {
    kGuiClick = 0,
    kGuiRelease = 1,
    kGuiEnter = 2,
    kGuiToggleOff = 4,
    kGuiDialogOk = 5,
    kGuiDialogCancel = 6,
    kGuiEditCommit = 7,
    kGuiEditCancel = 8,
    kGuiSliderMoved = 10,
    kGuiPressOutside = 15,
    kGuiPress = 16,
};

class CBaseGui : public CAnimObject {
public:
    CBaseGui() = default;
    ~CBaseGui() override;

    void Render() override;
    void Update(float dt) override;
    void SetAlpha(int a) override;
    void SetScale(float s) override;
    // Drops sounds, the child layer with its controls, the control-map entry and the
    // animations. The layer calls it before deleting the control. Mended: it is not the
    // control's ClearAnimations, which SetSprite and the code giving a control a new picture
    // call; as that override, a picture changed in play would lose its sounds, have its child
    // controls deleted and drop out of the control map, where list items and radio groups
    // look their controls up.
    virtual void Clear();
    // Reads the keys of the control's own; the layer's load pass calls it after the file.
    virtual bool Load();
    // Runs every frame for every control of the current layer, also hidden and disabled ones
    // and while a modal dialog is open: particles, child layer, glide, fade, game type.
    virtual void Process(float dt);
    virtual void OnChar(int ch);
    virtual void OnKey(int key);
    virtual void SetVisible(bool v) { visible = v; }
    virtual void SetEnabled(bool e) { enable = e; }
    virtual void ForgetChildLayer() { child_layer = nullptr; }
    // The control's rectangle, else its child layer (shifted by pos).
    [[nodiscard]] virtual bool HitTest(const hgeVector& p);
    [[nodiscard]] virtual bool IsLit() { return true; }
    // Non-zero for a radio box; all radio boxes of a layer form one group.
    [[nodiscard]] virtual int GetMutex() { return 0; }
    // The control whose input switch follows this one's; none by default.
    [[nodiscard]] virtual CBaseGui* ChainedControl() { return nullptr; }

    void SetName(const std::string& value);
    [[nodiscard]] const std::string& GetName() const { return name; }
    // Empty when absent.
    [[nodiscard]] std::string GetProperty(const std::string& key) const;
    // Read as C's atoi and atof do: 0 for an absent key or a text without a number.
    [[nodiscard]] int GetPropertyInt(const std::string& key) const;
    [[nodiscard]] float GetPropertyFloat(const std::string& key) const;
    [[nodiscard]] bool GetPropertyFlag(const std::string& key) const { return GetPropertyInt(key) != 0; }
    void SetProperty(const std::string& key, const std::string& value);
    void FireGuiEvent(int event);
    // Writes the input switch of the control and of every control chained after it; a chain
    // that comes back to a control already switched stops there.
    void EnableChain(bool enabled);
    [[nodiscard]] int FindChildIdByName(const char* childName);
    [[nodiscard]] CBaseGui* FindChildById(int childId);
    // Through the id, so of several children sharing an id the first is found.
    [[nodiscard]] CBaseGui* FindChild(const char* childName);
    // Hiding keeps the control visible until the fade has ended.
    void StartAppear(bool show);
    void MoveToTarget(bool toTarget, bool now);
    void SnapToTarget();
    [[nodiscard]] bool IsAtTarget() const;
    void SetFocusGui();
    static void ClearFocusGui();
    [[nodiscard]] bool HasFocus() const;
    // Each sound is stopped and its name emptied; the records stay.
    void ClearSounds();
    void RenderParticles();
    // The cached child layer, looked up by child_layer_id when needed; null when none.
    [[nodiscard]] CGuiLayer* ChildLayer();

    hgeVector home_pos;
    bool mouse_was_down = true;
    TSoundArray sounds;
    std::string name;
    uint32_t name_hash = 0;
    std::string movie;
    CTheoraObject video;
    std::string unique_name;
    bool manual_intersect = false;
    int32_t game_type = 0;
    std::map<std::string, std::string> properties;
    int32_t type = 0;
    int32_t id = -1;
    bool enable = true;
    bool visible = true;
    bool manual_render = false;
    int32_t child_layer_id = -1;
    CGuiLayer* child_layer = nullptr;
    int32_t serial = -1;
    bool manual_update = false;
    float appear_alpha = 255.0f;
    hgeVector delta_second;
    float coeff_int_second = 10000.0f;
    ParticleLayer particles;
    int32_t appear_state = 0;
    int32_t move_state = 0;
    int gui_anim = -1;
    hgeVector anim_delta;
    float light = 0.0f;
    float coeff_visible_speed = 10000.0f;

private:
    void ScheduleSounds();
    void StepGlide();
    void StepFade();
    void ApplyGameType();
    void RenderDebugPosition();
    // Takes this control's entry out of the GUI manager's control map, if it is this control's.
    void LeaveControlMap();
};
