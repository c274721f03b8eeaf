// The main menu's endlessly scrolling strip, 2048 wide.
#pragma once

class hgeSprite;

class CScrollStrip {
public:
    void Update();
    void Render();
    void Reset();

    hgeSprite* sprite = nullptr;  // not owned
    float offset = 0.0f;
    bool paused = false;
};
