// The notepad's pages and entries, and the palette control's brushes and paints.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

struct TNotePadNode {
    int node_num = -1;  // drawn only when the profile holds this entry for the page
    std::string sprite;
    hgeVector delta;  // added to the dialog's position and the page side's offset
};

constexpr auto XmlMembers(const TNotePadNode*) {
    using T = TNotePadNode;
    return XmlMemberList{XmlOptional("node_num", &T::node_num), XmlOptional("sprite", &T::sprite),
                         XmlOptional("delta", &T::delta)};
}
constexpr const char* XmlItemName(const TNotePadNode*) {
    return "np_node";
}

struct TNotePadPage {
    int block_num = -1;  // the profile's spreads name pages by this number
    std::string desc;
    hgeVector delta;
    bool is_turn = false;
    std::vector<TNotePadNode> nodes;
};

constexpr auto XmlMembers(const TNotePadPage*) {
    using T = TNotePadPage;
    return XmlMemberList{XmlOptional("block_num", &T::block_num), XmlOptional("desc", &T::desc),
                         XmlOptional("delta", &T::delta), XmlOptional("is_turn", &T::is_turn),
                         XmlOptional("nodes", &T::nodes)};
}
constexpr const char* XmlItemName(const TNotePadPage*) {
    return "np_page";
}

// Root "NotePad", of the game's pages and of a location's own notepad file.
struct TNodePad {
    std::string resources;  // node sprites come from a resource manager of the notepad's own
    hgeVector delta_left;
    hgeVector delta_right;
    TRECT rect;
    bool bool_param1 = false;
    std::vector<TNotePadPage> pages;
};

constexpr auto XmlMembers(const TNodePad*) {
    using T = TNodePad;
    return XmlMemberList{
        XmlOptional("resources", &T::resources),     XmlOptional("delta_left", &T::delta_left),
        XmlOptional("delta_right", &T::delta_right), XmlOptional("rect", &T::rect),
        XmlOptional("bool_param1", &T::bool_param1), XmlOptional("pages", &T::pages)};
}

struct TPaletteElementXML {
    int type = 0;  // the number of the brush or paint
    std::string mini_sprite;
    std::string big_sprite;
    hgeVector position_mini;
    hgeVector position_big;
    std::vector<TPaletteElementXML> paints;  // the paints offered with a brush
};

constexpr auto XmlMembers(const TPaletteElementXML*) {
    using T = TPaletteElementXML;
    return XmlMemberList{XmlOptional("type", &T::type),
                         XmlOptional("mini_sprite", &T::mini_sprite),
                         XmlOptional("big_sprite", &T::big_sprite),
                         XmlOptional("position_mini", &T::position_mini),
                         XmlOptional("position_big", &T::position_big),
                         XmlOptional("paints", &T::paints)};
}
constexpr const char* XmlItemName(const TPaletteElementXML*) {
    return "element";
}

// Root "palette_desc" of the file a palette control names.
struct TPaletteDesc {
    bool default_active = false;
    std::string back_mini;
    std::string back_big;
    hgeVector position_mini;
    hgeVector position_big;
    std::vector<TPaletteElementXML> Brushes;
    std::vector<TPaletteElementXML> Paints;
};

constexpr auto XmlMembers(const TPaletteDesc*) {
    using T = TPaletteDesc;
    return XmlMemberList{XmlOptional("default_active", &T::default_active),
                         XmlOptional("back_mini", &T::back_mini),
                         XmlOptional("back_big", &T::back_big),
                         XmlOptional("position_mini", &T::position_mini),
                         XmlOptional("position_big", &T::position_big),
                         XmlOptional("Brushes", &T::Brushes),
                         XmlOptional("Paints", &T::Paints)};
}
