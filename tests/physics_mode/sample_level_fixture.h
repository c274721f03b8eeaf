#pragma once

#include <utility>

#include "scenes/menu_scene_fixture.h"

// The physics mode's hooks and input on a 1024 by 768 screen; the screen size and the
// category names are given back afterwards.
class PhysicsScreenTest : public MenuSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::pair<int, int> savedScreen_;
};

// The sample's physics files served as the game reads them, on a 1024 by 768 screen, with the
// level list loaded and its first level chosen as the mini-games dialog would; the scene and
// the level are released afterwards.
class SamplePhysicsLevelTest : public PhysicsScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
