// A world object of a game's fields. Not built yet beyond what a scene snapshot reads of
// it: the values that applying a scene description sets, and the getters whose answer
// depends on the object's kind.
#pragma once

#include <string>

#include "core/engine/vector.h"

struct THidingObjectDesc;

class CWorldObject {
public:
    enum Kind { kSpriteObject = 0, kAnimObject = 1, kMatch3Tile = 2, kMovieObject = 3 };

    virtual ~CWorldObject() = default;

    [[nodiscard]] const THidingObjectDesc* GetDescriptor() const { return descriptor; }
    [[nodiscard]] hgeVector GetPosition() const { return position; }
    [[nodiscard]] std::string GetInventoryObj() const { return inventoryObj; }
    // Only the animated kinds keep animation parameters.
    [[nodiscard]] virtual float GetAnimParamA() const { return 0.0f; }
    [[nodiscard]] virtual float GetAnimParamB() const { return 0.0f; }
    // Only a movie object has a movie name; the others leave name alone.
    virtual void GetMovieName(std::string* /*name*/) const {}

    const THidingObjectDesc* descriptor = nullptr;  // not owned
    hgeVector position;
    float rotation = 0.0f;
    bool hidden = false;
    int kind = kSpriteObject;
    int hideType = 0;
    int receiverMutex = 0;
    int combiMutex = 0;
    int hideMutexSecret = 0;
    int hideObjectMutex = 0;
    int currentState = 0;
    float secretTime = 0.0f;
    int subObject = 0;
    bool loop = false;
    int clickType = 0;
    int layerOrder[2] = {0, 0};
    int bonusScore = 0;
    bool manualRender = false;
    std::string inventoryObj;
};
