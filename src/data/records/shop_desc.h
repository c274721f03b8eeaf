// The shop, its garden and the laboratory: what can be bought, where it stands and what
// it costs.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/media_desc.h"

class hgeSprite;

// One shop item file (any root). An item counts only with a name and at least one sprite.
struct TShopingObjectDesc {
    std::string name;  // the profile counts bought items under it
    std::string name_desc;
    std::string sprite;
    std::string sprite_icon;
    int price = 0;
    int category = 0;
    int shop_cnt = 0;

    [[nodiscard]] bool IsUsable() const { return !name.empty() && !(sprite.empty() && sprite_icon.empty()); }
};

constexpr auto XmlMembers(const TShopingObjectDesc*) {
    using T = TShopingObjectDesc;
    return XmlMemberList{XmlRequired("name", &T::name),        XmlRequired("name_desc", &T::name_desc),
                         XmlRequired("sprite", &T::sprite),    XmlRequired("sprite_icon", &T::sprite_icon),
                         XmlRequired("price", &T::price),      XmlRequired("category", &T::category),
                         XmlRequired("shop_cnt", &T::shop_cnt)};
}

struct TGardenField {
    int n = 0;  // the garden place the shop finds by this number
    TRECT rect;
};

constexpr auto XmlMembers(const TGardenField*) {
    return XmlMemberList{XmlRequired("n", &TGardenField::n), XmlRequired("rect", &TGardenField::rect)};
}
constexpr const char* XmlItemName(const TGardenField*) {
    return "field";
}

// Root "garden".
struct TGardenDesc {
    std::vector<TGardenField> fields;
};

constexpr auto XmlMembers(const TGardenDesc*) {
    return XmlMemberList{XmlRequired("fields", &TGardenDesc::fields)};
}

struct TLabDesc {
    std::string name;  // the profile counts bought objects under it
    std::string icon_spt;
    std::string element_spt;
    hgeVector position;
    std::string particle;  // trail of the buying effect
    hgeVector particle_delta;
    int money = 0;
    std::vector<std::string> dependes_objects;  // all must be bought before this one
    bool artefact = false;  // flies to the inventory instead of standing in the laboratory
    std::vector<TParticleConst> const_particles;

    // Run-time state of the laboratory dialog, never in files.
    hgeSprite* icon = nullptr;
    hgeSprite* element = nullptr;
    bool bought = false;
    bool effect_running = false;
    hgeVector effect_position;
};

constexpr auto XmlMembers(const TLabDesc*) {
    using T = TLabDesc;
    return XmlMemberList{XmlRequired("name", &T::name),
                         XmlRequired("icon_spt", &T::icon_spt),
                         XmlRequired("element_spt", &T::element_spt),
                         XmlRequired("position", &T::position),
                         XmlRequired("particle", &T::particle),
                         XmlOptional("particle_delta", &T::particle_delta),
                         XmlRequired("money", &T::money),
                         XmlOptional("dependes_objects", &T::dependes_objects),
                         XmlOptional("artefact", &T::artefact),
                         XmlOptional("const_particles", &T::const_particles)};
}
constexpr const char* XmlItemName(const TLabDesc*) {
    return "object";
}

// The laboratory file (any root).
struct TLaboratoryDesc {
    std::string Resources;
    std::vector<TLabDesc> Objects_Descs;
};

constexpr auto XmlMembers(const TLaboratoryDesc*) {
    using T = TLaboratoryDesc;
    return XmlMemberList{XmlRequired("Resources", &T::Resources),
                         XmlRequired("Objects_Descs", &T::Objects_Descs)};
}
