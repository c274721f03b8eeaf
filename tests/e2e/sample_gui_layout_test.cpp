// Every GUI file of the sample laid out with its real font and pictures on the headless
// engine: a text must fit its control, a picture a control names must exist in the file's
// resources (and its texture file on disk) and have the control's size (a control cuts the
// picture it shares to its own size, so another control of the file would draw it cut or
// stretched), a button must show a picture that says what it does or a label, and a typed
// field must hold the longest text it takes. The tutorial's bubbles of every location must
// hold their texts too, and so must the controls that show texts set while the game runs (the
// tutorial cards, a player's longest name wherever it shows).
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/font.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/text.h"
#include "dialogs/control_text.h"
#include "gui/rich_text.h"
#include "engine/hge.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool Covers(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

std::string ChildText(const TiXmlElement& element, const char* name) {
    const TiXmlElement* child = element.FirstChildElement(name);
    return child != nullptr && child->GetText() != nullptr ? child->GetText() : "";
}

float ChildNumber(const TiXmlElement& element, const char* name) {
    return static_cast<float>(std::atof(ChildText(element, name).c_str()));
}

// The lines a text control of this box and font breaks the text into, as the HUD shows it.
std::vector<std::wstring> LinesInBox(hgeFont& font, const Box& box, const std::wstring& text) {
    CText control;
    control.font = &font;
    control.frame_rect = {0, 0, static_cast<int32_t>(box.w), static_cast<int32_t>(box.h)};
    const std::wstring wrapped = WrappedToFit(control, text);
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= wrapped.size();) {
        const size_t end = std::min(wrapped.find(L'\n', start), wrapped.size());
        lines.push_back(wrapped.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines a control of this type draws the text in: a rich text lays its words out in its
// box (each line ends in a space, which shows nothing), a plain text breaks only at "\n".
std::vector<std::wstring> DrawnLines(hgeFont& font, const TiXmlElement& ctrl, const std::wstring& text) {
    std::vector<std::wstring> lines;
    if (ChildText(ctrl, "type") == "RichText") {
        CRichText control;
        control.font = &font;
        control.frame_rect = {0, 0, static_cast<int32_t>(ChildNumber(ctrl, "width")),
                              static_cast<int32_t>(ChildNumber(ctrl, "height"))};
        control.SetText(text);
        for (std::wstring line : control.layout_lines) {
            while (!line.empty() && line.back() == L' ') {
                line.pop_back();
            }
            lines.push_back(line);
        }
        return lines;
    }
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

Box BoxOf(const TiXmlElement& ctrl) {
    Box box;
    if (const TiXmlElement* pos = ctrl.FirstChildElement("pos")) {
        double x = 0, y = 0;
        pos->Attribute("x", &x);
        pos->Attribute("y", &y);
        box.x = static_cast<float>(x);
        box.y = static_cast<float>(y);
    }
    box.w = ChildNumber(ctrl, "width");
    box.h = ChildNumber(ctrl, "height");
    return box;
}

class SampleGuiLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = fs::current_path();
        fs::current_path(KELMORA_GAME_DIR);
        logFolder_ = fs::temp_directory_path() / ("kelmora_gui_layout_" + std::to_string(getpid()));
        fs::create_directories(logFolder_);
        hge_ = hgeCreate(0x180);
        hge_->System_SetState(HGE_LOGFILE, logFolder_.c_str());
        ASSERT_TRUE(hge_->System_Initiate());
        global_ = std::make_unique<hgeResourceManager>("Data/main.res");
    }

    void TearDown() override {
        global_.reset();
        hge_->System_Shutdown();
        hge_->Release();
        fs::current_path(previousFolder_);
        fs::remove_all(logFolder_);
    }

    // The faults of one GUI file, one line each.
    [[nodiscard]] std::vector<std::string> FaultsOf(const fs::path& file) const {
        std::vector<std::string> faults;
        TiXmlDocument document(file.string());
        if (!document.LoadFile() || document.RootElement() == nullptr) {
            return {"cannot be read"};
        }
        const std::string script = ChildText(*document.RootElement(), "Resources");
        hgeResourceManager resources(script.empty() ? nullptr : script.c_str());
        const TiXmlElement* ctrls = document.RootElement()->FirstChildElement("ctrls");
        std::vector<const TiXmlElement*> all;
        for (const TiXmlElement* ctrl = ctrls != nullptr ? ctrls->FirstChildElement("ctrl") : nullptr; ctrl != nullptr;
             ctrl = ctrl->NextSiblingElement("ctrl")) {
            all.push_back(ctrl);
        }
        for (const TiXmlElement* ctrl : all) {
            const std::string name = ChildText(*ctrl, "name");
            for (std::string fault : PictureFaults(*ctrl, resources)) {
                faults.push_back(name + ": " + fault);
            }
            if (std::string fault = TextFault(*ctrl); !fault.empty()) {
                faults.push_back(name + ": " + fault);
            }
            if (std::string fault = TypedFault(*ctrl); !fault.empty()) {
                faults.push_back(name + ": " + fault);
            }
            if (ChildText(*ctrl, "type") == "Button" && !ShowsSomething(*ctrl, all)) {
                faults.push_back(name + ": a button with neither a picture of its own nor a label");
            }
        }
        return faults;
    }

private:
    // Every named picture exists in the file's resources, its texture file on disk.
    static std::vector<std::string> PictureFaults(const TiXmlElement& ctrl, hgeResourceManager& resources) {
        std::vector<std::string> faults;
        const TiXmlElement* sprites = ctrl.FirstChildElement("sprites");
        for (const TiXmlElement* spt = sprites != nullptr ? sprites->FirstChildElement("spt") : nullptr; spt != nullptr;
             spt = spt->NextSiblingElement("spt")) {
            const std::string sprite = spt->GetText() != nullptr ? spt->GetText() : "";
            hgeSprite* picture = sprite.empty() ? nullptr : resources.GetSprite(sprite.c_str());
            if (picture == nullptr) {
                faults.push_back("no picture \"" + sprite + "\" in its resources");
            } else if (picture->GetTexture() == 0) {
                faults.push_back("the texture of \"" + sprite + "\" does not load");
            } else if (std::string fault = SizeFault(ctrl, *picture); !fault.empty()) {
                faults.push_back("\"" + sprite + "\" " + fault);
            }
        }
        return faults;
    }

    // A picture of another size than its control; a control that gives no size takes the
    // picture's. A tool-tip text's pictures are its two caps and the middle it stretches to its
    // words: it never cuts them to its size.
    static std::string SizeFault(const TiXmlElement& ctrl, const hgeSprite& picture) {
        const Box box = BoxOf(ctrl);
        if (ChildText(ctrl, "type") == "ToolTipText" || box.w <= 0 || box.h <= 0 ||
            (box.w == picture.GetWidth() && box.h == picture.GetHeight())) {
            return "";
        }
        return "is " + std::to_string(static_cast<int>(picture.GetWidth())) + "x" +
               std::to_string(static_cast<int>(picture.GetHeight())) + ", the control " +
               std::to_string(static_cast<int>(box.w)) + "x" + std::to_string(static_cast<int>(box.h));
    }

    // A text wider or taller than its control, drawn with its font.
    [[nodiscard]] std::string TextFault(const TiXmlElement& ctrl) const {
        const std::string text = ChildText(ctrl, "default_text");
        const std::string fontName = ChildText(ctrl, "font_name");
        if (text.empty() || fontName.empty()) {
            return "";
        }
        hgeFont* font = global_->GetFont(fontName.c_str());
        if (font == nullptr) {
            return "no font \"" + fontName + "\"";
        }
        std::wstring wide;
        ToWide(text, wide);
        const Box box = BoxOf(ctrl);
        const float width = font->GetStringWidth(wide.c_str());
        const float height = font->GetHeight() + ChildNumber(ctrl, "text_dy");
        if (width > box.w || height > box.h) {
            return "\"" + text + "\" needs " + std::to_string(static_cast<int>(width)) + "x" +
                   std::to_string(static_cast<int>(height)) + ", the control is " + std::to_string(static_cast<int>(box.w)) +
                   "x" + std::to_string(static_cast<int>(box.h));
        }
        return "";
    }

    // A typed field wider than its box at its longest: as many of its widest letter as it takes,
    // and the caret.
    [[nodiscard]] std::string TypedFault(const TiXmlElement& ctrl) const {
        if (ChildText(ctrl, "type") != "Edit" || ChildNumber(ctrl, "char_count") <= 0) {
            return "";
        }
        hgeFont* font = global_->GetFont(ChildText(ctrl, "font_name").c_str());
        if (font == nullptr) {
            return "no font \"" + ChildText(ctrl, "font_name") + "\"";
        }
        const std::wstring longest = LongestTyped(*font, ctrl) + L"|";
        const float width = font->GetStringWidth(longest.c_str());
        if (width > BoxOf(ctrl).w) {
            return "its longest text with the caret needs " + std::to_string(static_cast<int>(width)) +
                   " pixels, the control is " + std::to_string(static_cast<int>(BoxOf(ctrl).w));
        }
        return "";
    }

    // A picture of its own (the shared plain pill says nothing), or a text control with a
    // text over its middle.
    static bool ShowsSomething(const TiXmlElement& button, const std::vector<const TiXmlElement*>& all) {
        const TiXmlElement* sprites = button.FirstChildElement("sprites");
        const TiXmlElement* first = sprites != nullptr ? sprites->FirstChildElement("spt") : nullptr;
        if (first != nullptr && (first->GetText() == nullptr || std::string(first->GetText()) != "spt_gui_button")) {
            return true;
        }
        const Box box = BoxOf(button);
        for (const TiXmlElement* other : all) {
            if (ChildText(*other, "type") == "Text" && !ChildText(*other, "default_text").empty() &&
                BoxOf(*other).Covers(box.x + box.w / 2, box.y + box.h / 2)) {
                return true;
            }
        }
        return false;
    }

protected:
    // The faults of a location's tutorial bubbles: each text, translated by the location's
    // table, within the box its step gives it.
    [[nodiscard]] std::vector<std::string> BubbleFaults(const fs::path& hints,
                                                        const std::map<std::string, std::string>& texts) const {
        std::vector<std::string> faults;
        TiXmlDocument document(hints.string());
        if (!document.LoadFile() || document.RootElement() == nullptr) {
            return {"cannot be read"};
        }
        hgeFont* font = global_->GetFont("fnt_main");
        for (const TiXmlElement* desc : Descendants(*document.RootElement(), "hint_desc")) {
            const std::string key = ChildText(*desc, "text");
            if (key.empty()) {
                continue;
            }
            const auto found = texts.find(key);
            std::wstring wide;
            ToWide(found != texts.end() ? found->second : key, wide);
            const int lines = 1 + static_cast<int>(std::count(wide.begin(), wide.end(), L'\n'));
            const float width = font->GetStringWidth(wide.c_str());
            const float height = font->GetHeight() * static_cast<float>(lines);
            if (width > ChildNumber(*desc, "text_width") || height > ChildNumber(*desc, "text_height")) {
                faults.push_back(key + " needs " + std::to_string(static_cast<int>(width)) + "x" +
                                 std::to_string(static_cast<int>(height)) + ", the bubble gives " +
                                 ChildText(*desc, "text_width") + "x" + ChildText(*desc, "text_height"));
            }
        }
        return faults;
    }

    // The faults of a location's game descriptions: each, translated and broken into lines by
    // the HUD's description text (each line centred in it), must fit that text's box and stay
    // clear of every button of the HUD.
    [[nodiscard]] std::vector<std::string> DescriptionFaults(const fs::path& location,
                                                             const std::map<std::string, std::string>& texts) const {
        TiXmlDocument hud("Data/Gui/Hiding/hud.xml");
        TiXmlDocument games((location / "main.xml").string());
        if (!hud.LoadFile() || !games.LoadFile() || hud.RootElement() == nullptr || games.RootElement() == nullptr) {
            return {"cannot be read"};
        }
        std::vector<const TiXmlElement*> buttons;
        Box place;
        float textDy = 0;
        for (const TiXmlElement* ctrl : Descendants(*hud.RootElement(), "ctrl")) {
            if (ChildText(*ctrl, "type") == "Button") {
                buttons.push_back(ctrl);
            } else if (ChildText(*ctrl, "name") == "place_desc") {
                place = BoxOf(*ctrl);
                textDy = ChildNumber(*ctrl, "text_dy");
            }
        }
        hgeFont* font = global_->GetFont("fnt_main");
        std::vector<std::string> faults;
        for (const char* kind : {"game_desc_local", "game_desc_local_top", "game_desc_local_inside"}) {
            for (const TiXmlElement* key : Descendants(*games.RootElement(), kind)) {
                const auto found = texts.find(key->GetText() != nullptr ? key->GetText() : "");
                if (found == texts.end()) {
                    continue;
                }
                std::wstring wide;
                ToWide(found->second, wide);
                const std::vector<std::wstring> lines = LinesInBox(*font, place, wide);
                if (textDy + font->GetHeight() * static_cast<float>(lines.size()) > place.h) {
                    faults.push_back(found->first + " needs " + std::to_string(lines.size()) +
                                     " lines, its place holds fewer");
                }
                for (size_t n = 0; n < lines.size(); ++n) {
                    const float width = font->GetStringWidth(lines[n].c_str());
                    const Box drawn{place.x + (place.w - width) / 2,
                                    place.y + textDy + font->GetHeight() * static_cast<float>(n), width,
                                    font->GetHeight()};
                    if (width > place.w) {
                        faults.push_back(found->first + " needs " + std::to_string(static_cast<int>(width)) +
                                         " pixels, its place gives " + std::to_string(static_cast<int>(place.w)));
                    }
                    for (const TiXmlElement* button : buttons) {
                        const Box box = BoxOf(*button);
                        if (drawn.x < box.x + box.w && box.x < drawn.x + drawn.w && drawn.y < box.y + box.h &&
                            box.y < drawn.y + drawn.h) {
                            faults.push_back(found->first + " runs under " + ChildText(*button, "name"));
                        }
                    }
                }
            }
        }
        return faults;
    }

    // The faults of the bottom panel's search list: it and the description that stands in its
    // place must lie right of the inventory strip that shares the panel with them, within the
    // screen, and the name of every object a list
    // may ask for (those that are no decor), translated, must fit its column.
    [[nodiscard]] std::vector<std::string> SearchListFaults() const {
        TiXmlDocument layer("Data/Gui/Hiding/main.xml");
        TiXmlDocument hud("Data/Gui/Hiding/hud.xml");
        if (!layer.LoadFile() || !hud.LoadFile() || layer.RootElement() == nullptr ||
            hud.RootElement() == nullptr) {
            return {"cannot be read"};
        }
        const TiXmlElement* strip = Named(*layer.RootElement(), "inventory");
        const TiXmlElement* menu = Named(*layer.RootElement(), "right_menu");
        const TiXmlElement* list = Named(*hud.RootElement(), "list_game");
        const TiXmlElement* place = Named(*hud.RootElement(), "place_desc");
        if (strip == nullptr || menu == nullptr || list == nullptr || place == nullptr) {
            return {"no strip, right menu, list or description"};
        }
        const Box stripBox = BoxOf(*strip);
        std::vector<std::string> faults;
        // The description takes the list's place when a game has none.
        Box listBox = BoxOf(*list);
        for (const TiXmlElement* inPlace : {list, place}) {
            Box box = BoxOf(*inPlace);
            box.x += BoxOf(*menu).x;
            if (box.x < stripBox.x + stripBox.w || box.x + box.w > 1024) {
                faults.push_back(ChildText(*inPlace, "name") + " (" + std::to_string(static_cast<int>(box.x)) +
                                 " to " + std::to_string(static_cast<int>(box.x + box.w)) +
                                 ") lies over the strip or off the screen");
            }
        }
        listBox.x += BoxOf(*menu).x;
        // The empty strip shows its closed picture in the strip's place, not under the list.
        const hgeSprite* closed = global_->GetSprite(ChildText(*strip, "close_spt").c_str());
        if (closed == nullptr || stripBox.x + closed->GetWidth() > listBox.x) {
            faults.push_back("the strip's closed picture is missing or reaches under the list");
        }
        const float column = ChildNumber(*list, "width_step");
        hgeFont* font = global_->GetFont("fnt_main");
        int measured = 0;
        for (const auto& location : fs::directory_iterator("Data/Maps")) {
            const std::map<std::string, std::string> texts = TextsOf(location.path() / "Localization.xml");
            const fs::path objects = location.path() / "Objects";
            for (const auto& entry :
                 fs::exists(objects) ? fs::directory_iterator(objects) : fs::directory_iterator()) {
                TiXmlDocument object(entry.path().string());
                if (!object.LoadFile() || object.RootElement() == nullptr ||
                    ChildText(*object.RootElement(), "decor") == "1") {
                    continue;
                }
                const auto found = texts.find(ChildText(*object.RootElement(), "name_desc"));
                std::wstring wide;
                ToWide(found != texts.end() ? found->second : "", wide);
                ++measured;
                if (font->GetStringWidth(wide.c_str()) > column) {
                    faults.push_back(entry.path().string() + ": its name is wider than the list's column");
                }
            }
        }
        if (measured == 0) {
            faults.emplace_back("no object's name was measured");
        }
        return faults;
    }

    // The longest text a typed field takes: "char_count" of its widest letter.
    static std::wstring LongestTyped(hgeFont& font, const TiXmlElement& field) {
        std::wstring letters;
        ToWide(ChildText(field, "available_chars"), letters);
        std::wstring widest = L" ";
        for (const wchar_t letter : letters) {
            const std::wstring one(1, letter);
            if (font.GetStringWidth(one.c_str()) > font.GetStringWidth(widest.c_str())) {
                widest = one;
            }
        }
        return std::wstring(static_cast<size_t>(ChildNumber(field, "char_count")), widest.front());
    }

    // The longest name a player can be given: the new player's field at its longest.
    [[nodiscard]] std::wstring LongestName() const {
        TiXmlDocument dialog("Data/Gui/Authorize/Dialogs/new_profile.xml");
        const TiXmlElement* field = dialog.LoadFile() && dialog.RootElement() != nullptr
                                        ? Named(*dialog.RootElement(), "edit_profile")
                                        : nullptr;
        hgeFont* font = global_->GetFont("fnt_main");
        return field != nullptr && font != nullptr ? LongestTyped(*font, *field) : L"";
    }

    // The faults of a text that code sets into the named control of a GUI file, laid out as
    // the control draws it (a rich text breaks it between words) in each of its fonts.
    [[nodiscard]] std::vector<std::string> RunTimeTextFaults(const std::string& file, const std::string& control,
                                                             const std::wstring& text) const {
        TiXmlDocument document(file);
        const TiXmlElement* ctrl =
            document.LoadFile() && document.RootElement() != nullptr ? Named(*document.RootElement(), control) : nullptr;
        if (ctrl == nullptr) {
            return {file + ": no control " + control};
        }
        const Box box = BoxOf(*ctrl);
        std::vector<std::string> faults;
        for (const char* key : {"font_name", "second_font_name"}) {
            hgeFont* font = ChildText(*ctrl, key).empty() ? nullptr : global_->GetFont(ChildText(*ctrl, key).c_str());
            if (font == nullptr) {
                continue;
            }
            const std::vector<std::wstring> lines = DrawnLines(*font, *ctrl, text);
            const float height = ChildNumber(*ctrl, "text_dy") + font->GetHeight() * static_cast<float>(lines.size());
            float width = 0.0f;
            for (const std::wstring& line : lines) {
                width = std::max(width, font->GetStringWidth(line.c_str()));
            }
            if (width > box.w || height > box.h) {
                std::string utf8;
                ToNarrow(text, utf8);
                faults.push_back(file + ": " + control + " (" + ChildText(*ctrl, key) + ") shows \"" + utf8 +
                                 "\" in " + std::to_string(static_cast<int>(width)) + "x" +
                                 std::to_string(static_cast<int>(height)) + ", the control is " +
                                 std::to_string(static_cast<int>(box.w)) + "x" + std::to_string(static_cast<int>(box.h)));
            }
        }
        return faults;
    }

    // The texts of a location's "Localization.xml" by token.
    static std::map<std::string, std::string> TextsOf(const fs::path& table) {
        std::map<std::string, std::string> texts;
        TiXmlDocument document(table.string());
        if (!document.LoadFile() || document.RootElement() == nullptr) {
            return texts;
        }
        for (const TiXmlElement* element : Descendants(*document.RootElement(), "Element")) {
            texts[ChildText(*element, "Token")] = ChildText(*element, "Text");
        }
        return texts;
    }

private:
    static const TiXmlElement* Named(const TiXmlElement& root, const std::string& name) {
        for (const TiXmlElement* ctrl : Descendants(root, "ctrl")) {
            if (ChildText(*ctrl, "name") == name) {
                return ctrl;
            }
        }
        return nullptr;
    }

    static std::vector<const TiXmlElement*> Descendants(const TiXmlElement& root, const char* name) {
        std::vector<const TiXmlElement*> found;
        for (const TiXmlElement* child = root.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (child->ValueStr() == name) {
                found.push_back(child);
            }
            const std::vector<const TiXmlElement*> deeper = Descendants(*child, name);
            found.insert(found.end(), deeper.begin(), deeper.end());
        }
        return found;
    }

    fs::path previousFolder_;
    fs::path logFolder_;
    HGE* hge_ = nullptr;
    std::unique_ptr<hgeResourceManager> global_;
};

TEST_F(SampleGuiLayoutTest, EveryGuiFileFitsItsTextsAndFindsItsPictures) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator("Data/Gui")) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        ++files;
        for (const std::string& fault : FaultsOf(entry.path())) {
            ADD_FAILURE() << entry.path().string() << ": " << fault;
        }
    }
    EXPECT_GT(files, 10);
}

TEST_F(SampleGuiLayoutTest, EveryTutorialBubbleHoldsItsText) {
    int scripts = 0;
    for (const auto& location : fs::directory_iterator("Data/Maps")) {
        const fs::path hints = location.path() / "Hints";
        if (!fs::is_directory(hints)) {
            continue;
        }
        const std::map<std::string, std::string> texts = TextsOf(location.path() / "Localization.xml");
        for (const auto& entry : fs::directory_iterator(hints)) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            ++scripts;
            for (const std::string& fault : BubbleFaults(entry.path(), texts)) {
                ADD_FAILURE() << entry.path().string() << ": " << fault;
            }
        }
    }
    EXPECT_GT(scripts, 0);
}

TEST_F(SampleGuiLayoutTest, TheSearchListLiesBesideTheStripAndEveryNameFitsItsColumn) {
    for (const std::string& fault : SearchListFaults()) {
        ADD_FAILURE() << fault;
    }
}

TEST_F(SampleGuiLayoutTest, EveryGameDescriptionFitsItsPlaceClearOfTheButtons) {
    int locations = 0;
    for (const auto& location : fs::directory_iterator("Data/Maps")) {
        if (!fs::exists(location.path() / "main.xml")) {
            continue;
        }
        ++locations;
        const std::map<std::string, std::string> texts = TextsOf(location.path() / "Localization.xml");
        for (const std::string& fault : DescriptionFaults(location.path(), texts)) {
            ADD_FAILURE() << location.path().string() << ": " << fault;
        }
    }
    EXPECT_GT(locations, 0);
}

// The texts that code sets while the game runs: the tutorial cards in their dialog, and the
// longest name a player can type wherever a name shows, the delete question around it.
TEST_F(SampleGuiLayoutTest, EveryRunTimeTextFitsItsControl) {
    const std::wstring name = LongestName();
    ASSERT_FALSE(name.empty()) << "the new player's name field";
    std::vector<std::pair<std::string, std::wstring>> shown = {
        {"Data/Gui/Authorize/AuthorizeInterface.xml|name_welcome", name},
        {"Data/Gui/Dialogs/Global_Map_Dialog/global_map.xml|name_text", name},
        {"Data/Gui/Authorize/records.xml|name", name},
        {"Data/Gui/Authorize/Dialogs/profile_lines.xml|line", name},
    };
    std::map<std::string, std::wstring> words;
    TiXmlDocument translations("Data/Scripts/System/Translate.xml");
    ASSERT_TRUE(translations.LoadFile() && translations.RootElement() != nullptr);
    for (const TiXmlElement* word = translations.RootElement()->FirstChildElement("Word"); word != nullptr;
         word = word->NextSiblingElement("Word")) {
        ToWide(ChildText(*word, "value"), words[ChildText(*word, "title")]);
    }
    shown.emplace_back("Data/Gui/Authorize/Dialogs/profile_delete.xml|confirm_composite_profile",
                       words["Delete Conform Part 1"] + L" '" + name + L"' " + words["Delete Conform Part 2"]);
    TiXmlDocument tutorials("Data/Scripts/Game/tutorial.xml");
    ASSERT_TRUE(tutorials.LoadFile() && tutorials.RootElement() != nullptr);
    const TiXmlElement* cards = tutorials.RootElement()->FirstChildElement("Array");
    for (const TiXmlElement* card = cards != nullptr ? cards->FirstChildElement("tutorial") : nullptr; card != nullptr;
         card = card->NextSiblingElement("tutorial")) {
        for (const auto& [key, control] : {std::pair{"text_caption", "text_caption"}, std::pair{"text_description", "text_desc"}}) {
            std::wstring text;
            ToWide(ChildText(*card, key), text);
            shown.emplace_back(std::string("Data/Gui/Hiding/tutorial_splash.xml|") + control, text);
        }
    }
    for (const auto& [place, text] : shown) {
        const size_t bar = place.find('|');
        for (const std::string& fault : RunTimeTextFaults(place.substr(0, bar), place.substr(bar + 1), text)) {
            ADD_FAILURE() << fault;
        }
    }
}

}  // namespace
