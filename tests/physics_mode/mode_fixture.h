// The physics puzzle mode on a headless engine: files served from memory (through the
// engine and the file-system module), a fresh main world with the mode's hooks, and an
// empty object library for the test to load.
#pragma once

#include <cstdint>
#include <string>

#include "physics/manager_fixture.h"
#include "services/media/media_fixture.h"

struct CInputState;

// The scene manager's physics level and main menu, and the physics layer's GUI file.
inline constexpr int kPhysicsLevel = 2;
inline constexpr int kMainMenu = 1;
inline constexpr const char* kLayerFile = "Data/Gui/Base/MainIntarface.xml";
// Opaque colours of the drawn pictures.
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kBlue = 0xFF0000FF;

// The program's one input state, made on first use and kept for the whole run as start-up
// keeps it: the body tool registers with it only once per process. Its active tool and the
// body tool's body are cleared.
CInputState& SharedInputState();

class PhysicsModeTest : public MediaTest, protected ManagedWorld {
public:
    // A body description with the members every body file holds; mass 0 makes it static.
    static std::string Body(const std::string& typeName, const std::string& inside, unsigned id = 0,
                            float x = 0.0f, float y = 0.0f, float mass = 0.0f);
    // A square polygon shape of half size 8 around (x, y).
    static std::string Square(float x, float y);
    static std::string Shapes(const std::string& shapes, int count = 1);
    // A revolute joint between the bodies of the two ids.
    static std::string RevoluteJoint(unsigned body1, unsigned body2);
    static std::string Ability(const std::string& name, const std::string& param1 = "");
    // Serves the body files as "<name>.xml" and lists them in "list.xml"; loads nothing.
    static void ListBodies(const std::vector<std::pair<std::string, std::string>>& files);

protected:
    void SetUp() override;
    void TearDown() override;
};
