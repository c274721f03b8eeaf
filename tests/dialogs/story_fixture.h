// Story dialog tests: the dialogs made by class name from a GUI file of the splash layer,
// on the GUI fixture's frames of 1/16 s, with their events 5 and 6 recorded.
#pragma once

#include <string>

#include "gui/dialog.h"
#include "gui/gui_fixture.h"

using Fired = std::vector<std::pair<std::string, int>>;

// The fixture's frames of 1/16 s.
inline constexpr int kFramesPerSecond = 16;

class StoryTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A full-screen hidden dialog of the class whose child file is children (a GUI file's
    // "ctrls" content, on "t.res"); keys are added to it.
    static std::string DialogCtrl(const std::string& className, const std::string& name,
                                  const std::string& children = "", const std::string& keys = "");
    // Reads the controls into the splash layer and records every dialog's events 5 and 6.
    void LoadDialogs(const std::string& ctrls);
    template <class T>
    [[nodiscard]] static T* Find(const char* name) {
        return dynamic_cast<T*>(FindControl(name));
    }
    // Frames until the condition holds (at most limit frames); the number run, or -1.
    int FramesUntil(const std::function<bool()>& condition, int limit = 2000);

private:
    [[nodiscard]] static CBaseGui* FindControl(const char* name);
    int childFiles_ = 0;
};

// A text control of the font "fnt" (UseMainFont); children are found through their ids.
std::string TextCtrl(const std::string& name, int id);
