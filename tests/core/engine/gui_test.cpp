/*
 * Checks that the GUI draws its cursor sprite at the mouse position sampled by Update, and nothing
 * before SetCursor has given it a sprite.
 */
#include "core/engine/gui.h"

#include "engine_fixture.h"

namespace {

using probe_colours::kRed;

using GuiTest = EngineTest;

TEST_F(GuiTest, DrawsTheCursorAtTheMouse) {
    hgeSprite cursor(nullptr, 0, 0, 4, 4);
    cursor.SetColor(kRed);
    hgeGUI gui;
    hge_->Input_SetMousePos(30, 40);
    gui.Update(1.0f / 60.0f);
    Draw([&] { gui.Render(); });
    ExpectProbes({{30, 40, kBackground}});  // no cursor sprite yet

    gui.SetCursor(&cursor);
    Draw([&] { gui.Render(); });
    // The 4 by 4 cursor covers columns 30 to 33 and rows 40 to 43, so 29 and 34 are just outside.
    ExpectProbes({{30, 40, kRed}, {33, 43, kRed}, {29, 40, kBackground}, {34, 40, kBackground}});

    // The position is the one sampled by the last update.
    hge_->Input_SetMousePos(60, 60);
    Draw([&] { gui.Render(); });
    ExpectProbes({{30, 40, kRed}, {60, 60, kBackground}});
    gui.Enter();
    EXPECT_EQ(gui.Update(1.0f / 60.0f), 0);
    Draw([&] { gui.Render(); });
    ExpectProbes({{60, 60, kRed}, {30, 40, kBackground}});
}

}  // namespace
