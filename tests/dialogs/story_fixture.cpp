/*
 * Builds the markup that story dialog tests load, reads it into the splash layer and steps frames
 * until a condition holds. A test joins the text from DialogCtrl and TextCtrl and hands it to
 * LoadDialogs. FindControl then looks in that same layer, 3.
 */
#include "story_fixture.h"

#include "core/globals.h"
#include "dialogs/dialog_classes.h"
#include "gui/gui_manager.h"

void StoryTest::SetUp() {
    GuiTest::SetUp();
    RegisterDialogClasses();
    UseMainFont();
}

void StoryTest::TearDown() {
    GuiTest::TearDown();
}

std::string StoryTest::DialogCtrl(const std::string& className, const std::string& name,
                                  const std::string& children, const std::string& keys) {
    const std::string childFile = name + "_children.xml";
    Files()[childFile] = GuiFile(children);
    return "<ctrl><class_name>" + className + "</class_name><type>Dialog</type><name>" + name +
           R"(</name><visible>0</visible><enable>0</enable><width>1024</width><height>768</height>
           <pos x="0" y="0"/><ext_path>)" +
           childFile + "</ext_path>" + keys + "</ctrl>";
}

void StoryTest::LoadDialogs(const std::string& ctrls) {
    // A failure here returns from this method only, not from the calling test; the loop below
    // needs the controls this load creates.
    ASSERT_TRUE(LoadSplash(GuiFile(ctrls)));
    for (const auto& control : g_guiManager.layers[3].controls) {
        Record(control.get(), {kGuiDialogOk, kGuiDialogCancel});
    }
}

CBaseGui* StoryTest::FindControl(const char* name) {
    return g_guiManager.FindGui(3, name);
}

// The condition is tested before each frame and once after the last: with limit 2, after 0, 1 and
// 2 frames.
int StoryTest::FramesUntil(const std::function<bool()>& condition, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (condition()) {
            return frame;
        }
        LayerFrames(1);
    }
    return condition() ? limit : -1;
}

std::string TextCtrl(const std::string& name, int id) {
    return "<ctrl><type>Text</type><name>" + name + "</name><id>" + std::to_string(id) + "</id>" +
           "<width>200</width><height>20</height><font_name>fnt</font_name></ctrl>";
}
