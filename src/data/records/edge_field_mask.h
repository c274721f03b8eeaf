// The scroll zones at the screen edges of a scene larger than the screen.
#pragma once

#include <string>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

class hgeSprite;

struct TEdgeFieldMask {
    bool use = false;  // false: the scroller uses its fixed margins
    hgeVector pos_left;
    hgeVector pos_top;
    hgeVector pos_right;
    hgeVector pos_bottom;
    float camera_coeff = 0.0f;  // written last, after the sprite names
    std::string left_spt;
    std::string top_spt;
    std::string right_spt;
    std::string bottom_spt;

    // Looked up by name at start-up; not owned.
    hgeSprite* left_sprite = nullptr;
    hgeSprite* top_sprite = nullptr;
    hgeSprite* right_sprite = nullptr;
    hgeSprite* bottom_sprite = nullptr;
};

constexpr auto XmlMembers(const TEdgeFieldMask*) {
    using T = TEdgeFieldMask;
    return XmlMemberList{XmlOptional("use", &T::use),
                         XmlOptional("pos_left", &T::pos_left),
                         XmlOptional("pos_top", &T::pos_top),
                         XmlOptional("pos_right", &T::pos_right),
                         XmlOptional("pos_bottom", &T::pos_bottom),
                         XmlOptional("left_spt", &T::left_spt),
                         XmlOptional("top_spt", &T::top_spt),
                         XmlOptional("right_spt", &T::right_spt),
                         XmlOptional("bottom_spt", &T::bottom_spt),
                         XmlOptional("camera_coeff", &T::camera_coeff)};
}
