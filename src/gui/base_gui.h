// A control of a GUI layer: button, label, dialog, ...
#pragma once

#include <string>

#include "core/engine/vector.h"

class CBaseGui {
public:
    explicit CBaseGui(std::string name) : name_(std::move(name)) {}
    virtual ~CBaseGui() = default;
    CBaseGui(const CBaseGui&) = delete;
    CBaseGui& operator=(const CBaseGui&) = delete;

    virtual void Update(float) {}
    virtual void Render() {}
    virtual void OnKey(int) {}
    virtual void OnChar(int) {}
    // Dialogs are drawn in their own pass, after the layer's other controls.
    [[nodiscard]] virtual bool IsDialog() const { return false; }

    void SetVisible(bool value) { visible = value; }
    void SetEnabled(bool value) { enabled = value; }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] bool IsAtTarget() const;

    bool visible = true;
    bool enabled = true;
    hgeVector position;
    hgeVector moveTarget;

private:
    std::string name_;
};
