/*
 * Builds GUI layers from XML files. LoadGuiFile parses a file, fills a local layer record and puts
 * it in the manager's place for that layer only when reading succeeded, then has the layer load
 * its controls. LoadCtrls makes each control through the factory and applies its keys in file
 * order; an "ext_path" key leads through LoadSubGui back into ReadLayer, so files nest. The list
 * of open files ends include loops, and the manager's child layer home tells nested files where
 * their layers are kept.
 */
#include "gui/gui_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"
#include "gui/gui_factory.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"

namespace {

// The files being read, outermost first: a file met again is an include loop.
std::vector<std::string> g_openGuiFiles;
// Each unknown control name is reported once per file.
std::set<std::string> g_reportedUnknownControls;

// Keeps the file on the open list while it is read.
class OpenGuiFile {
public:
    // Push and pop must pair up in nesting order, which is why the object cannot be copied: a copy
    // would pop a second time.
    explicit OpenGuiFile(const char* path) { g_openGuiFiles.emplace_back(path); }
    ~OpenGuiFile() { g_openGuiFiles.pop_back(); }
    OpenGuiFile(const OpenGuiFile&) = delete;
    OpenGuiFile& operator=(const OpenGuiFile&) = delete;
};

// TinyXML gives null for an element without text. The empty string in its place makes the number
// readers return 0 and ReadFlag false, so an empty <visible/> hides the control.
const char* Text(const TiXmlElement& element) {
    const char* text = element.GetText();
    return text != nullptr ? text : "";
}

int ReadInt(const TiXmlElement& element) {
    return std::atoi(Text(element));
}

float ReadFloat(const TiXmlElement& element) {
    return static_cast<float>(std::atof(Text(element)));
}

bool ReadFlag(const TiXmlElement& element) {
    return ReadInt(element) != 0;
}

hgeVector ReadXyAttributes(const TiXmlElement& element) {
    double x = 0.0;
    double y = 0.0;
    element.Attribute("x", &x);
    element.Attribute("y", &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

const char* ChildTextOrEmpty(const TiXmlElement& parent, const char* name) {
    const char* text = ChildText(parent, name);
    return text != nullptr ? text : "";
}

float ChildFloat(const TiXmlElement& parent, const char* name) {
    return static_cast<float>(std::atof(ChildTextOrEmpty(parent, name)));
}

// Reads and parses the file; false, with a log line, when it cannot be read, is not XML,
// includes itself or has no root "gui".
bool ReadGuiDocument(const char* path, TiXmlDocument& document) {
    // Tested before the file is read, so a loop ends here instead of recursing without end. Paths
    // are compared as spelled. Including the same file twice side by side is allowed, as the first
    // has left the list by then.
    if (std::find(g_openGuiFiles.begin(), g_openGuiFiles.end(), path) != g_openGuiFiles.end()) {
        g_hge->System_Log("GUI file %s includes itself; skipped", path);
        return false;
    }
    char* buffer = VfsReadFile(path);
    if (buffer == nullptr) {
        g_hge->System_Log("GUI file %s cannot be read; skipped", path);
        return false;
    }
    const bool parsed = ParseXmlText(&document, buffer);
    // Freed before the result is looked at, so both outcomes release it; the document holds its
    // own copies of the text.
    VfsFreeFile(buffer);
    if (!parsed || document.RootElement() == nullptr || std::strcmp(document.RootElement()->Value(), "gui") != 0) {
        g_hge->System_Log("GUI file %s is no GUI file; skipped", path);
        return false;
    }
    return true;
}

// Fills the record from the root: name, offset, resources and controls. False, with a log
// line, when a required part is missing.
bool ReadLayer(const char* path, const TiXmlElement& root, CGuiLayer& record) {
    const char* name = root.Attribute("name");
    // A missing name is no error, unlike the three elements below.
    record.name = name != nullptr ? name : "";
    const TiXmlElement* resources = root.FirstChildElement("Resources");
    const TiXmlElement* pos = root.FirstChildElement("pos");
    const TiXmlElement* ctrls = root.FirstChildElement("ctrls");
    if (resources == nullptr || pos == nullptr || ctrls == nullptr) {
        g_hge->System_Log("GUI file %s lacks <Resources>, <pos> or <ctrls>; skipped", path);
        return false;
    }
    record.offset = ReadXyAttributes(*pos);
    // Made before the controls, which receive a plain pointer to it. The record owns it through a
    // unique_ptr, so the address stays valid when the record is moved.
    record.resources = std::make_unique<hgeResourceManager>(Text(*resources), false);
    // Must live until LoadCtrls returns, since the nested files are read in there.
    const OpenGuiFile open(path);
    return LoadCtrls(ctrls, record, record.resources.get());
}

void ReportUnknownControl(const TiXmlElement& ctrl) {
    const char* className = ChildText(ctrl, "class_name");
    const char* typeName = ChildText(ctrl, "type");
    const std::string name = className != nullptr ? className : typeName != nullptr ? typeName : "";
    const std::string file = g_openGuiFiles.empty() ? std::string() : g_openGuiFiles.back();
    // The line break keeps file and name apart in the joined key. insert reports true only for a
    // new key, so a file loaded again does not repeat its log lines.
    if (g_reportedUnknownControls.insert(file + '\n' + name).second) {
        g_hge->System_Log("GUI file %s: no control class for '%s'; skipped", file.c_str(), name.c_str());
    }
}

// class_name takes precedence, and an unknown class name does not fall back to the type. Without
// either element the factory gets null and makes nothing.
CBaseGui* CreateControl(const TiXmlElement& ctrl) {
    if (const char* className = ChildText(ctrl, "class_name")) {
        return CreateGuiByClass(className);
    }
    return CreateGuiByType(ChildText(ctrl, "type"));
}

// Each <spt> adds an animation of a single name, in file order; the first is then selected.
void ReadSprites(const TiXmlElement& key, CBaseGui& control) {
    for (const TiXmlElement* spt = key.FirstChildElement("spt"); spt != nullptr; spt = spt->NextSiblingElement("spt")) {
        control.AddAnimationByNames({Text(*spt)});
    }
    control.SetAnimation(0);
}

// The key replaces the control's sounds rather than adding to them. A missing number reads as 0
// and a missing loop as false.
void ReadSounds(const TiXmlElement& key, CBaseGui& control) {
    control.ClearSounds();
    control.sounds.sounds.clear();
    for (const TiXmlElement* entry = key.FirstChildElement("sound"); entry != nullptr;
         entry = entry->NextSiblingElement("sound")) {
        TSoundDesc sound;
        sound.name = ChildTextOrEmpty(*entry, "name");
        sound.loop = std::atoi(ChildTextOrEmpty(*entry, "loop")) != 0;
        sound.period_min = ChildFloat(*entry, "period_min");
        sound.period_max = ChildFloat(*entry, "period_max");
        control.sounds.sounds.push_back(sound);
    }
}

void ReadParticles(const TiXmlElement& key, CBaseGui& control) {
    ReleaseSceneParticles(control.particles);
    for (const TiXmlElement* entry = key.FirstChildElement("instance"); entry != nullptr;
         entry = entry->NextSiblingElement("instance")) {
        TMagicParticleDescStruct record;
        record.name = ChildTextOrEmpty(*entry, "name");
        if (const TiXmlElement* position = entry->FirstChildElement("position")) {
            record.position = {ChildFloat(*position, "x"), ChildFloat(*position, "y")};
        }
        // Without this element the record keeps its own default, whereas ReadSounds takes a
        // missing loop as false.
        if (const char* loop = ChildText(*entry, "loop")) {
            record.loop = std::atoi(loop) != 0;
        }
        record.period_time_min_limit = ChildFloat(*entry, "period_time_min_limit");
        record.period_time_max_limit = ChildFloat(*entry, "period_time_max_limit");
        control.particles.push_back(record);
    }
    StartSceneParticles(control.particles);
}

// The result is dropped on purpose of the key's signature: when the nested file fails, the control
// stays in the layer without a child layer from it.
void ReadExtPath(const TiXmlElement& key, CBaseGui& control) {
    LoadSubGui(&control, Text(key));
}

struct CommonKey {
    const char* name;
    void (*apply)(const TiXmlElement& key, CBaseGui& control);
};

// Keys handled the same way for every control, matched by exact spelling. The lambdas capture
// nothing, so they convert to plain function pointers. An unknown "type" stores -1, and width and
// height set both frame_rect and base_rect.
const CommonKey kCommonKeys[] = {
    {"name", [](const TiXmlElement& k, CBaseGui& c) { c.SetName(Text(k)); }},
    {"id", [](const TiXmlElement& k, CBaseGui& c) { c.id = ReadInt(k); }},
    {"ext_path", ReadExtPath},
    {"type", [](const TiXmlElement& k, CBaseGui& c) { c.type = GuiTypeByName(Text(k)); }},
    {"pos", [](const TiXmlElement& k, CBaseGui& c) { c.SetPosV(ReadXyAttributes(k)); }},
    {"movie", [](const TiXmlElement& k, CBaseGui& c) { c.movie = Text(k); }},
    {"movie_pos_delta", [](const TiXmlElement& k, CBaseGui& c) { c.movie_pos_delta = ReadXyAttributes(k); }},
    {"delta_second", [](const TiXmlElement& k, CBaseGui& c) { c.delta_second = ReadXyAttributes(k); }},
    {"coeff_int_second", [](const TiXmlElement& k, CBaseGui& c) { c.coeff_int_second = ReadFloat(k); }},
    {"width", [](const TiXmlElement& k, CBaseGui& c) { c.frame_rect.w = c.base_rect.w = ReadInt(k); }},
    {"height", [](const TiXmlElement& k, CBaseGui& c) { c.frame_rect.h = c.base_rect.h = ReadInt(k); }},
    {"enable", [](const TiXmlElement& k, CBaseGui& c) { c.enable = ReadFlag(k); }},
    {"visible", [](const TiXmlElement& k, CBaseGui& c) { c.visible = ReadFlag(k); }},
    {"manual_render", [](const TiXmlElement& k, CBaseGui& c) { c.manual_render = ReadFlag(k); }},
    {"unique_name", [](const TiXmlElement& k, CBaseGui& c) { c.unique_name = Text(k); }},
    {"manual_update", [](const TiXmlElement& k, CBaseGui& c) { c.manual_update = ReadFlag(k); }},
    {"sprites", ReadSprites},
    {"sounds", ReadSounds},
    {"particles", ReadParticles},
    {"game_type", [](const TiXmlElement& k, CBaseGui& c) { c.game_type = ReadInt(k); }},
};

}  // namespace

// True means the key was recognised, not that its value was usable; false tells LoadCtrls to keep
// the key as a property. control must not be null.
bool ParseCommonKey(const TiXmlElement& key, CBaseGui* control) {
    const char* name = key.Value();
    if (name == nullptr) {
        return false;
    }
    const auto found = std::find_if(std::begin(kCommonKeys), std::end(kCommonKeys),
                                    [&](const CommonKey& entry) { return std::strcmp(entry.name, name) == 0; });
    if (found == std::end(kCommonKeys)) {
        return false;
    }
    found->apply(key, *control);
    return true;
}

bool LoadCtrls(const TiXmlElement* ctrls, CGuiLayer& layer, hgeResourceManager* resources) {
    if (ctrls == nullptr) {
        return false;
    }
    for (const TiXmlElement* ctrl = ctrls->FirstChildElement("ctrl"); ctrl != nullptr;
         ctrl = ctrl->NextSiblingElement("ctrl")) {
        // The unique_ptr owns the control until the layer takes it over at the end of the round.
        std::unique_ptr<CBaseGui> control(CreateControl(*ctrl));
        if (control == nullptr) {
            ReportUnknownControl(*ctrl);
            continue;
        }
        // Numbered before the keys are read, so a control comes before those of its nested file:
        // from 10, a control whose file holds two takes 10, they take 11 and 12, and its next
        // sibling gets 13.
        control->serial = g_guiManager.serial_counter++;
        g_guiManager.control_map[control->serial] = control.get();
        // Set ahead of the keys, so that their handlers already find it on the control.
        control->resources = resources;
        for (const TiXmlElement* key = ctrl->FirstChildElement(); key != nullptr; key = key->NextSiblingElement()) {
            // A key outside the common table becomes a text property; one without direct text,
            // such as an element that only wraps others, is passed over.
            if (!ParseCommonKey(*key, control.get()) && key->GetText() != nullptr) {
                control->SetProperty(key->Value(), key->GetText());
            }
        }
        layer.Add(std::move(control));
    }
    return true;
}

// Until ReplaceLayer the work is done on the local record, so a file that cannot be read leaves
// the present layer as it was.
bool LoadGuiFile(int layer, const char* path) {
    if (g_guiManager.Layer(layer) == nullptr || path == nullptr) {
        return false;
    }
    TiXmlDocument document;
    if (!ReadGuiDocument(path, document)) {
        return false;
    }
    CGuiLayer record;
    record.id = layer;
    // The child layers made while reading belong to the new record.
    g_guiManager.SetChildLayerHome(&record);
    const bool read = ReadLayer(path, *document.RootElement(), record);
    // Reset on success and failure alike, as the pointer would otherwise outlive the local record.
    g_guiManager.SetChildLayerHome(nullptr);
    if (!read) {
        return false;
    }
    g_guiManager.ReplaceLayer(layer, std::move(record));
    // The layer is fetched again because record has been moved from.
    g_guiManager.Layer(layer)->LoadAll();
    return true;
}

// Works only while a child layer home is set, as it is during LoadGuiFile. Nested layers at every
// depth are stored side by side in that one home, not inside each other.
bool LoadSubGui(CBaseGui* owner, const char* path) {
    if (owner == nullptr || path == nullptr) {
        return false;
    }
    CGuiLayer* home = g_guiManager.ChildLayerHome();
    TiXmlDocument document;
    if (home == nullptr || !ReadGuiDocument(path, document)) {
        return false;
    }
    CGuiLayer record;
    record.id = 5;
    if (!ReadLayer(path, *document.RootElement(), record)) {
        return false;
    }
    // Taken after the nested file is read, so inner files get the lower keys: from 4, a file that
    // includes another ends up with 5 and the inner one with 4.
    const int32_t key = g_guiManager.child_layer_counter++;
    CGuiLayer& stored = home->child_layers[key] = std::move(record);
    owner->child_layer_id = key;
    // Points at the element inside child_layers, so that container has to keep its elements in
    // place when more are added and when the home record is moved into the manager.
    owner->child_layer = &stored;
    return true;
}
