// Story conversations, the object hint panel, the collected-objects panel, the tutorial
// and the credits: the files their dialogs are filled from.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/image_desc.h"

struct TConversation {
    TImage image;
    std::vector<TImage> Images;
    std::vector<TImage> Particles;
    std::vector<TImage> Animations;
    std::vector<TImage> Movies;
    std::string speech;     // translation key of the spoken text
    std::string pers_name;  // translation key of the speaker's name
    int align = 0;
    int type = 0;  // 0: text with the name shown, 1: the whole-width text, others: no text at all
    hgeVector talk_pos;
    int time = 2;  // seconds the entry stays
};

constexpr auto XmlMembers(const TConversation*) {
    using T = TConversation;
    return XmlMemberList{XmlOptional("image", &T::image),
                         XmlOptional("Images", &T::Images),
                         XmlOptional("Particles", &T::Particles),
                         XmlOptional("Animations", &T::Animations),
                         XmlOptional("Movies", &T::Movies),
                         XmlOptional("speech", &T::speech),
                         XmlOptional("pers_name", &T::pers_name),
                         XmlOptional("align", &T::align),
                         XmlOptional("type", &T::type),
                         XmlOptional("talk_pos", &T::talk_pos),
                         XmlOptional("time", &T::time)};
}
constexpr const char* XmlItemName(const TConversation*) {
    return "Conversation";
}

struct TPersDialog {
    std::vector<TConversation> Conversations;
    bool no_black_blender = false;  // an entry that runs out goes on without a fade
    bool standart_alpha = false;    // the same, and the pictures return to full alpha
};

constexpr auto XmlMembers(const TPersDialog*) {
    using T = TPersDialog;
    return XmlMemberList{XmlOptional("Conversations", &T::Conversations),
                         XmlOptional("no_black_blender", &T::no_black_blender),
                         XmlOptional("standart_alpha", &T::standart_alpha)};
}
constexpr const char* XmlItemName(const TPersDialog*) {
    return "Dialog";
}

// A conversation file (any root); its dialogs play one after the other.
struct TPersDialogs {
    std::string Resources;
    std::vector<TPersDialog> Dialogs;
    std::vector<TImage> Static_Images;
    std::vector<TImage> Static_Particles;
    std::vector<TImage> Static_Animations;
    std::vector<TImage> Static_Images_Over;
};

constexpr auto XmlMembers(const TPersDialogs*) {
    using T = TPersDialogs;
    return XmlMemberList{XmlOptional("Resources", &T::Resources),
                         XmlOptional("Dialogs", &T::Dialogs),
                         XmlOptional("Static_Images", &T::Static_Images),
                         XmlOptional("Static_Particles", &T::Static_Particles),
                         XmlOptional("Static_Animations", &T::Static_Animations),
                         XmlOptional("Static_Images_Over", &T::Static_Images_Over)};
}

struct TDialogHintObjDesc {
    std::string Sprite_Back;
    hgeVector first_position;  // where the panel slides in from and back to
    hgeVector view_position;
    float interpolate_coeff = 0.0f;
    float time_view = 0.0f;
    hgeVector text_position;
    float width_text = 0.0f;             // used as a whole number
    float height_text = 0.0f;            // used as a whole number
    std::vector<std::string> list_text;  // one key is picked at random; empty clears the text
    hgeVector text_position_second;
    float width_text_second = 0.0f;
    float height_text_second = 0.0f;
    std::vector<std::string> list_text_second;
};

constexpr auto XmlMembers(const TDialogHintObjDesc*) {
    using T = TDialogHintObjDesc;
    return XmlMemberList{XmlRequired("Sprite_Back", &T::Sprite_Back),
                         XmlRequired("first_position", &T::first_position),
                         XmlRequired("view_position", &T::view_position),
                         XmlRequired("interpolate_coeff", &T::interpolate_coeff),
                         XmlRequired("time_view", &T::time_view),
                         XmlRequired("text_position", &T::text_position),
                         XmlRequired("width_text", &T::width_text),
                         XmlRequired("height_text", &T::height_text),
                         XmlRequired("list_text", &T::list_text),
                         XmlOptional("text_position_second", &T::text_position_second),
                         XmlOptional("width_text_second", &T::width_text_second),
                         XmlOptional("height_text_second", &T::height_text_second),
                         XmlOptional("list_text_second", &T::list_text_second)};
}

// Root "Desc" of a hint-object file.
struct TDialogHintObj {
    std::string Resources;  // the panel builds a resource manager of its own from it
    TDialogHintObjDesc Dialog;
};

constexpr auto XmlMembers(const TDialogHintObj*) {
    using T = TDialogHintObj;
    return XmlMemberList{XmlRequired("Resources", &T::Resources), XmlRequired("Dialog", &T::Dialog)};
}

// Root "Global_Object": a picture is shown only for a part the profile has collected.
struct TGlobalObjectStr {
    std::vector<TImage> Images;
};

constexpr auto XmlMembers(const TGlobalObjectStr*) {
    return XmlMemberList{XmlRequired("Images", &TGlobalObjectStr::Images)};
}

struct TTutorial {
    int game_type = -1;  // -1: found by no game type
    std::string inventory_obj;
    std::string text_caption;  // shown as it is, without translation
    std::string text_description;
    std::string sprite_back;
    std::string anim_name;
};

constexpr auto XmlMembers(const TTutorial*) {
    using T = TTutorial;
    return XmlMemberList{
        XmlOptional("game_type", &T::game_type),       XmlOptional("inventory_obj", &T::inventory_obj),
        XmlOptional("text_caption", &T::text_caption), XmlOptional("text_description", &T::text_description),
        XmlOptional("sprite_back", &T::sprite_back),   XmlOptional("anim_name", &T::anim_name)};
}
constexpr const char* XmlItemName(const TTutorial*) {
    return "tutorial";
}

// Root "Tutorial_Desc".
struct TTutorialDesc {
    std::vector<TTutorial> Array;
};

constexpr auto XmlMembers(const TTutorialDesc*) {
    return XmlMemberList{XmlRequired("Array", &TTutorialDesc::Array)};
}

// Root "Credits". Each line's "string_value" is its token and "string_value2" its text;
// a "float_value" above 0 sets the line's size.
struct TCredits {
    TRECT rect;      // the area the lines scroll through
    TUniVec params;  // layout numbers of the scroll
    std::vector<TUniVec> pair_string_array;
};

constexpr auto XmlMembers(const TCredits*) {
    using T = TCredits;
    return XmlMemberList{XmlRequired("rect", &T::rect), XmlRequired("params", &T::params),
                         XmlRequired("pair_string_array", &T::pair_string_array)};
}
