/*
 * Builds the XML text of bodies, shapes, joints and abilities for tests, and manages the object
 * library and input state they run on. The builders nest: Square goes into Shapes, and Shapes,
 * joints and abilities go into the inside text of Body. ListBodies then stores the finished bodies
 * as files, with a list.xml that the library can load. Text is inserted as given, so callers must
 * pass valid XML.
 */
#include "mode_fixture.h"

#include <cstdio>

#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"

namespace {

// %g keeps six significant digits, so 1/3 is written as 0.333333 and 100 as plain 100.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string Vec(const char* name, float x, float y) {
    return std::string("<") + name + " x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"/>";
}

std::string Hex(unsigned id) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", id);
    return text;
}

// No rotation, in step with the zero rot that Body writes; a turned body would need both changed.
constexpr const char* kIdentity = R"(<R><clmn1 x="1" y="0"/><clmn2 x="0" y="1"/></R>)";

}  // namespace

// The state is created once and reused, so every call wipes the tool, its body and the last button
// value. Calling it in the middle of a test therefore drops an active tool.
CInputState& SharedInputState() {
    if (g_inputState == nullptr) {
        g_inputState = std::make_unique<CInputState>();
    }
    g_inputState->ClearActiveTool();
    g_bodyTool.body = nullptr;
    g_prevLeftButton = 0;
    return *g_inputState;
}

void PhysicsModeTest::SetUp() {
    MediaTest::SetUp();
    g_physObjectLibrary = std::make_unique<PhysObjectLibrary>();
}

void PhysicsModeTest::TearDown() {
    // Undoes SetUp in reverse: the library goes while the media fixture it was created on is still
    // up.
    g_physObjectLibrary.reset();
    MediaTest::TearDown();
}

std::string PhysicsModeTest::Body(const std::string& typeName, const std::string& inside, unsigned id, float x,
                                  float y, float mass) {
    // Zero mass gets inverse 0 instead of a division by zero, and flags 17 instead of 16. Mass 2
    // gives inverse 0.5, I 200 and invI 0.005, so each pair still multiplies to 1.
    const float inverse = mass > 0.0f ? 1.0f / mass : 0.0f;
    return "<body id=\"" + Hex(id) + "\"><type_name>" + typeName +
           "</type_name><ang_damping>1</ang_damping><ang_velocity>0</ang_velocity>" + Vec("center", 0, 0) +
           "<flags>" + (mass > 0.0f ? "16" : "17") + "</flags>" + Vec("force", 0, 0) + "<I>" +
           Number(mass * 100.0f) + "</I><invI>" + Number(inverse / 100.0f) + "</invI><invMass>" + Number(inverse) +
           "</invMass><lin_damping>1</lin_damping>" + Vec("lin_velocity", 0, 0) + "<mass>" + Number(mass) +
           "</mass>" + Vec("pos", x, y) + Vec("pos0", x, y) + kIdentity +
           "<rot>0</rot><rot0>0</rot0><sleep_time>0</sleep_time><torque>0</torque><material_id>0</material_id>" +
           inside + "</body>";
}

// A square 16 wide centred on (x, y). Its corners lie about 11.3 from the centre, within the
// max_radius of 12.
std::string PhysicsModeTest::Square(float x, float y) {
    return "<shape type=\"2\">" + Vec("pos", x, y) + kIdentity +
           "<friction>0.5</friction><restitution>0</restitution><max_radius>12</max_radius><CBits>1</CBits>"
           "<MBits>65535</MBits><group_index>0</group_index><user_data>00000000</user_data>"
           "<data_poly><Vertices size=\"4\">" +
           Vec("vertex", -8, -8) + Vec("vertex", 8, -8) + Vec("vertex", 8, 8) + Vec("vertex", -8, 8) +
           "</Vertices></data_poly></shape>";
}

// The count is written unchecked, so it must match the number of shapes in the text.
std::string PhysicsModeTest::Shapes(const std::string& shapes, int count) {
    return "<Shapes size=\"" + std::to_string(count) + "\">" + shapes + "</Shapes>";
}

// Both local anchors are zero, so the joint pins the two bodies' origins together, with limit and
// motor off. The ids use the same eight-digit form as Body's id.
std::string PhysicsModeTest::RevoluteJoint(unsigned body1, unsigned body2) {
    return "<joint><type>1</type><id_body1>" + Hex(body1) + "</id_body1><id_body2>" + Hex(body2) +
           "</id_body2><collide_connected>0</collide_connected><island_flag>0</island_flag><data_revolute>" +
           Vec("loc_anchor1", 0, 0) + Vec("loc_anchor2", 0, 0) +
           "<enable_limit>0</enable_limit><lower_ang>0</lower_ang><upper_ang>0</upper_ang>"
           "<enable_motor>0</enable_motor><motor_max_torque>0</motor_max_torque><motor_speed>0</motor_speed>"
           "<limit_state>0</limit_state>" +
           Vec("ptp_impulse", 0, 0) +
           "<motor_impulse>0</motor_impulse><limit_impulse>0</limit_impulse><limit_pos_impulse>0</limit_pos_impulse>"
           "</data_revolute></joint>";
}

std::string PhysicsModeTest::Ability(const std::string& name, const std::string& param1) {
    return "<ability><name>" + name + "</name><param1>" + param1 + "</param1></ability>";
}

// Each call replaces list.xml, so only the latest bodies are listed, in the order given, though
// files from earlier calls stay.
void PhysicsModeTest::ListBodies(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string list = "<bodies>";
    for (const auto& [name, text] : files) {
        Files()[name + ".xml"] = text;
        list += "<body>" + name + ".xml</body>";
    }
    Files()["list.xml"] = list + "</bodies>";
}
