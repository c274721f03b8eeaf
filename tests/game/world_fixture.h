// A location "Test" in memory: textures, a resource script with CRC-hashed names and
// object descriptions, loaded into the world-object manager on the headless engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/media/frame_clock.h"

class WorldTest : public FrameClockTest {
public:
    static constexpr uint32_t kRed = 0xFFFF0000;
    static constexpr uint32_t kBlue = 0xFF0000FF;
    static constexpr uint32_t kGreen = 0xFF00FF00;
    static constexpr const char* kList = "data/Maps/Test/Objects.xml";
    static constexpr const char* kRes = "data/Maps/Test/Objects.res";
    static constexpr const char* kAtlases = "data/Maps/Test/Objects_Atlases.res";

protected:
    void SetUp() override;
    void TearDown() override;

    // A PNG whose pixel (x, y) is colour(x, y), ARGB.
    static std::string PatternPng(int w, int h, const std::function<uint32_t(int, int)>& colour);
    // A description file named name.xml in the location's folder; body holds its members
    // besides name, name_desc, layer and hide_alpha.
    static void AddDescription(const std::string& name, const std::string& body);
    // Objects.xml listing the descriptions.
    static void ListDescriptions(std::initializer_list<std::string> names);
    static std::string State(const std::string& members) { return "<state>" + members + "</state>"; }
    static std::string States(const std::string& states) { return "<states>" + states + "</states>"; }
    void LoadLocation();
};
