// The bases of the scenes that fall back to a default background: a scene whose background
// has no picture once the scene's resources are made shows the grey one from them.
#pragma once

#include "scenes/base_scene.h"

class hgeResourceManager;

// A screen's default background: "spt_back_default" laid out on the texture "GrayBG", both of
// the screen's own resources. The background takes neither while a location loads.
void SetDefaultBackground(hgeResourceManager& resources);

class CBaseInitializatorScene : public CBaseScene {
public:
    // The base Init; then, when the background has no sprite, the default background.
    bool Init(const char* resourceScript) override;
};

// The base of the scene that plays hidden-object locations; it initialises as its base does.
class CBaseGameInitializatorScene : public CBaseInitializatorScene {};
