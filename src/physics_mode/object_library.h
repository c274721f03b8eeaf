// The physics object library: a body template per instrument (and per child body of a
// multi-body instrument), their prototypes and sprites, and the creation of live bodies
// with their children, joints, entities and abilities from a template name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics_mode/ability.h"
#include "physics_mode/body_template.h"

struct b2Body;
class hgeResourceManager;
class TiXmlElement;

class PhysObjectLibrary {
public:
    // Child templates are named after their object, their index among their siblings and
    // their depth below the object's own body.
    static constexpr const char* kChildNameFormat = "%s_chield%d_recur%d";
    static constexpr const char* kDescriptionsFile = "Data/Scripts/Descriptions/InstrumentsDesc.xml";
    // Deeper child descriptions are not registered: a description nested this deep is
    // broken and would only exhaust the stack.
    static constexpr int kMaxTreeDepth = 16;

    PhysObjectLibrary() = default;
    // Queues every prototype for deferred destruction; the templates and resources go.
    ~PhysObjectLibrary();
    PhysObjectLibrary(const PhysObjectLibrary&) = delete;
    PhysObjectLibrary& operator=(const PhysObjectLibrary&) = delete;

    // A null path changes nothing; otherwise the resources are rebuilt from the script.
    void LoadResources(const char* path);
    // The templates of every file the list names, their prototypes and descriptions.
    void LoadTemplates(const char* listPath);
    // The body files named by the list's "bodies" element; false without one.
    [[nodiscard]] bool ReadList(const char* path);
    // False when the file cannot be read or its root is not "body".
    [[nodiscard]] bool LoadTemplateFile(const char* path, CBodyTemplate* bodyTemplate);
    // Display names and texts of the templates; false without the "Objects" root.
    [[nodiscard]] bool LoadDescriptions(const char* path);

    [[nodiscard]] CBodyTemplate* FindTemplate(const std::string& name) const;
    [[nodiscard]] b2Body* FindPrototype(const std::string& name) const;
    // Whether some template of the category may still be placed.
    [[nodiscard]] bool HasInstrumentsInCategory(int category) const;

    // The body tree of the named template at (x, y), its root turned by angle before its
    // abilities start; null for an unknown name.
    b2Body* CreateBodyByName(const char* name, float x, float y, bool saveable, bool secondary,
                             float angle = 0.0f);

    std::vector<std::string> fileList;
    std::map<std::string, std::unique_ptr<CBodyTemplate>> templates;
    std::map<std::string, b2Body*> prototypes;
    std::unique_ptr<hgeResourceManager> resources;

private:
    void RegisterChildTemplates(TBodyDesc* parent, const std::string& objectName, int depth);
    void CreatePrototypes();
};

// The text of a description file's child element (UTF-8) in the ANSI code page; empty when
// the element or its text is missing.
[[nodiscard]] std::string AnsiChildText(const TiXmlElement& parent, const char* name);

// The template's values on the body, its children and joints, the body moved to (x, y) and
// turned by angle; abilities unless noAbilities. The abilities start on the turned body: a
// laser takes its aim from it.
b2Body* CreateFromTemplate(CBodyTemplate* bodyTemplate, float x, float y, b2Body* body, bool noAbilities,
                           bool secondary, float angle = 0.0f);
// The bodies are listed in the table under their description's id as they are made.
struct CBodyTreeEntry {
    uint32_t id = 0;
    const TBodyDesc* desc = nullptr;
    b2Body* body = nullptr;
};
// The child bodies and joints of description under parent; children without template are
// left out. ids, when given, also gets every child.
void CreateBodyTree(b2Body* parent, TBodyDesc* description, CBodyTemplate* bodyTemplate,
                    std::vector<CBodyTreeEntry>* ids, bool secondary);
// The body's saveable flag, and that of every body below it.
void SetTreeSaveable(b2Body* body, bool value);
// Null for a kind outside 0..24.
[[nodiscard]] std::unique_ptr<CBaseAbility> CreateAbility(int kind);
// The template's abilities and the body ability, each initialised, in that order.
void AttachAbilities(b2Body* body, CBodyTemplate* bodyTemplate);
