// The congratulation popup of the hidden-object screen ("find_global_obj_dialog", and
// "find_global_obj_dialog<n>" for achievements): its picture "Data_Spt" is placed relative to
// the dialog, and one particle effect plays for two seconds.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "gui/dialog.h"

class CGlobalObjectFindDialog : public CXDialog {
public:
    static constexpr float kEffectSeconds = 2.0f;

    ~CGlobalObjectFindDialog() override;

    void Render() override;
    void Update(float dt) override;
    // Drops an effect still playing.
    void Show() override;

    // Starts the named effect at the dialog's position plus the offset; no effect for a name
    // the particle manager does not know.
    void ShowObjectEffect(const std::string& effectName, const hgeVector& offset);

    int effect = -1;  // emitter handle of the particle manager
    float effect_time_left = 0.0f;

private:
    void DropEffect();
};
