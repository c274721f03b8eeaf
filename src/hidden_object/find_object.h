// A game of the hidden-object screen: the owner of its world objects.
#pragma once

class CFindObject {
public:
    virtual ~CFindObject() = default;
    // Not built yet: no game draws its background last.
    [[nodiscard]] virtual bool DrawsBackgroundLast() const { return false; }
    // The mouse in zoomed coordinates, from the scene background's zoomed pass.
    virtual void OnZoomedMouse(float, float) {}
};
