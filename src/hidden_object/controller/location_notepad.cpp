// The controller's construction, the location's map files with its notepad description,
// and the anchor circles shared by the whole game.
#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/notepad_desc.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "services/media/animation_manager.h"

namespace {

constexpr float kCirclesTime = 3.0f;

// Appends one started animation per point and leaves earlier entries in place, so the caller
// empties the list first.
void AddCircles(const std::string& animation, const std::vector<hgeVector>& points,
                std::vector<AnchorCircle>* circles) {
    // The cast drops fractions, so every delay is a whole number: limits of 0.5 and 2.9 allow only
    // 0, 1 or 2.
    const int minWait = static_cast<int>(g_circlesDesc.min_random_limit_wait);
    const int maxWait = static_cast<int>(g_circlesDesc.max_random_limit_wait);
    for (const hgeVector& point : points) {
        AnchorCircle circle;
        circle.animation = g_animationManager.Create(animation.c_str());
        g_animationManager.Start(circle.animation, true, false, false);
        circle.x = point.x;
        circle.y = point.y;
        circle.delay = static_cast<float>(g_hge->Random_Int(minWait, maxWait));
        circles->push_back(circle);
    }
}

// "Data/Scripts/Map/<name>/<file>".
std::string MapFile(const std::string& name, const char* file) {
    return "Data/Scripts/Map/" + name + "/" + file;
}

}  // namespace

CHidingObjectsGame::CHidingObjectsGame() : m_notePad(std::make_unique<TNodePad>()) {
    g_hidingObjectsGame = this;
}

CHidingObjectsGame::~CHidingObjectsGame() {
    // A newer controller may have registered itself before this one is destroyed; its pointer must
    // survive.
    if (g_hidingObjectsGame == this) {
        g_hidingObjectsGame = nullptr;
    }
}

void CHidingObjectsGame::LoadMapFiles(const std::string& name) {
    m_mapResources = std::make_unique<hgeResourceManager>(MapFile(name, "map.res").c_str(), false);
    // A notepad file that fails must not leave the previous location's pages: they name
    // sprites of the map resources just replaced, so the map would show another location
    // without its pictures.
    *m_notePad = TNodePad{};
    LoadNotePad(MapFile(name, "map.xml").c_str());
}

// A failed load is not reported, and the pages are not reset here: LoadMapFiles empties them
// beforehand.
void CHidingObjectsGame::LoadNotePad(const char* path) {
    static_cast<void>(LoadXmlWithPackFallback(path, "NotePad", m_notePad.get()));
}

// Reads into a local record first, so a file that fails returns false with the old circles and
// description intact. The timer restarts either way.
bool CHidingObjectsGame::LoadCircles(const char* path) {
    m_circlesTimer = kCirclesTime;
    TCirclesDesc desc;
    if (!LoadXmlWithPackFallback(path, "Circles_desc", &desc)) {
        return false;
    }
    g_circlesDesc = std::move(desc);
    // AddCircles only appends, so without this a second load would keep the old circles beside the
    // new ones.
    ReleaseCircles();
    AddCircles(g_circlesDesc.Circle_Light1, g_circlesDesc.Circles1_pos, &g_lightCircles1);
    AddCircles(g_circlesDesc.Circle_Light2, g_circlesDesc.Circles2_pos, &g_lightCircles2);
    AddCircles(g_circlesDesc.Circle_Open, g_circlesDesc.Open_Pos, &g_openCircles);
    return true;
}

void CHidingObjectsGame::ReleaseCircles() {
    for (std::vector<AnchorCircle>* circles : {&g_lightCircles1, &g_lightCircles2, &g_openCircles}) {
        for (AnchorCircle& circle : *circles) {
            // The animations go back to the manager before clear() drops the entries through which
            // they are reached.
            g_animationManager.Release(circle.animation, true);
        }
        circles->clear();
    }
}

// Only the open circles count as anchors. A null target or an index outside the list gives false
// and writes nothing. A circle at (100, 50) with a counters_delta of (5, -10) gives (105, 40).
bool GetCircleAnchor(int i, hgeVector* out) {
    if (out == nullptr || i < 0 || static_cast<size_t>(i) >= g_openCircles.size()) {
        return false;
    }
    const AnchorCircle& circle = g_openCircles[static_cast<size_t>(i)];
    *out = hgeVector(circle.x + g_circlesDesc.counters_delta.x, circle.y + g_circlesDesc.counters_delta.y);
    return true;
}
