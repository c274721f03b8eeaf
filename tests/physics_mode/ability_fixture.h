// Abilities on small worlds built in the test: a fresh main world with the mode's hooks, an
// empty object library, the camera at the origin (world = screen), the physics running, and
// frames of the headless engine's clock with an optional input script.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "physics/manager_fixture.h"
#include "physics_mode/ability.h"
#include "services/media/frame_clock.h"
#include "services/media/sound_fixture.h"

class AbilityTest : public FrameClockTest, protected ManagedWorld {
public:
    static constexpr float kStep = 0.01f;

    // A dynamic box of half size 10 at (x, y), awake, that nothing else touches.
    static b2Body* AddBox(float x, float y, float rotation = 0.0f);
    // The ability of the kind, as the object library makes it, on the body: params from
    // param1 on, the radius, then Init.
    static CBaseAbility* Attach(b2Body* body, int kind, const std::vector<std::string>& params = {},
                                float maxRadius = 0.0f);
    // Adopts an ability made by the test, then Init.
    static CBaseAbility* Attach(b2Body* body, std::unique_ptr<CBaseAbility> ability, int kind);
    template <typename T>
    static T* AttachAs(b2Body* body, int kind, const std::vector<std::string>& params = {},
                       float maxRadius = 0.0f) {
        return dynamic_cast<T*>(Attach(body, kind, params, maxRadius));
    }
    // Clears every body's accumulated force, as a world step does.
    static void ClearForces();

protected:
    void SetUp() override;
    void TearDown() override;
    // The script the headless engine plays as its input, empty for none.
    [[nodiscard]] virtual std::string InputScript() const { return {}; }
};

// Abilities that play sounds: the headless engine with sound, the sound manager knowing the
// given names, and the same small worlds.
class AbilitySoundTest : public SoundTest, protected ManagedWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // How often the name was started since the set-up.
    [[nodiscard]] int Played(const std::string& name) const;
    // Declares the names, each a sound of one second.
    void Know(const std::vector<std::string>& names);
};
