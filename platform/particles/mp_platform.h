// Where the kit finds the image files that effect files name.
#pragma once

#include <string>

class MP_Platform {
public:
    virtual ~MP_Platform() = default;
    [[nodiscard]] virtual std::string GetPathToTexture() const = 0;
};

// The desktop platform: images under the game folder's "Data/Sprites/fx_textures/".
class MP_Platform_WINDOWS : public MP_Platform {
public:
    [[nodiscard]] std::string GetPathToTexture() const override { return "Data/Sprites/fx_textures/"; }
};
