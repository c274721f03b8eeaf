/*
 * Gives a described cell game its life cycle: it reads the description, builds the cells with
 * their sprites, attaches effects and the check button, restores the saved state and keeps
 * m_fieldSolved up to date. Activation must go in that order, since the saved text is applied to
 * cells that already exist. Sprites are acquired by key and recorded in m_acquiredSprites, which
 * serves both the release and the test for an earlier load. Update then drives the effects, the
 * base game and the cells before it asks whether the field is solved.
 */
#include "minigames/framework/template_mini_game.h"

#include <mutex>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/sprite_cache.h"
#include "game/world_object_manager.h"
#include "gui/anim_object.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "minigames/framework/globals.h"
#include "scenes/location_state.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"

namespace {

// Where the check button goes when the description wants none: off the screen.
const hgeVector kCheckButtonAway(-10000.0f, 0.0f);

// An empty name gives -1, the value the update and drawing code takes as no effect.
int NewEmitter(const std::string& effect) {
    return effect.empty() ? -1 : g_particleManager.CreateEmitter(effect.c_str(), nullptr, nullptr);
}

hgeSprite* LocationSprite(const std::string& name) {
    return name.empty() ? nullptr : g_worldObjectManager.GetObjectSprite(name.c_str());
}

}  // namespace

CTemplateMiniGame::~CTemplateMiniGame() {
    ReleaseCellResources();
}

void CTemplateMiniGame::ReleaseCellResources() {
    g_particleManager.ReleaseEmitter(m_wordsDesc.particle_effect_handle);
    g_particleManager.ReleaseEmitter(m_wordsDesc.user_particle1_handle);
    g_particleManager.ReleaseEmitter(m_wordsDesc.user_particle2_handle);
    for (std::vector<TSpriteStates>* list : {&m_wordsDesc.Sprites_Desc_States, &m_wordsDesc.Second_Sprites_Desc_States}) {
        for (TSpriteStates& cell : *list) {
            if (cell.animation_handle != -1) {
                g_animationManager.Release(cell.animation_handle, true);
            }
        }
    }
    for (TSpriteStates& cell : Cells()) {
        g_particleManager.ReleaseEmitter(cell.particle_handle);
    }
    // Each sprite goes back under the key it was acquired with. Emptying the list afterwards
    // prevents a second release and lets LoadDescription load again.
    for (AcquiredSprite& acquired : m_acquiredSprites) {
        ReleaseSprite(acquired.key, &acquired.sprite, 0);
    }
    m_acquiredSprites.clear();
}

// An unreadable description still takes its resources: the check button of an earlier game
// goes away unless the (default) description needs one.
bool CTemplateMiniGame::LoadDescription(const char* path) {
    // Held sprites are the sign that the description is already loaded. Building again would
    // acquire them twice and reset the cells to their described places.
    if (!m_acquiredSprites.empty()) {
        return true;
    }
    m_described = ReadWordsDescription(path);
    BuildCells(m_wordsDesc.Sprites_Desc_States);
    BuildCells(m_wordsDesc.Second_Sprites_Desc_States);
    RequestResources();
    return m_described;
}

// Answers true only when the slot holds a sprite that was also recorded for release. An empty name
// is a normal case and is not logged; a missing sprite is logged and the cell carries on without
// it.
bool CTemplateMiniGame::AcquireCellSprite(const std::string& name, hgeSprite** slot, int cell) {
    if (name.empty()) {
        return false;
    }
    uint32_t key = 0;
    if (!AcquireSprite(name.c_str(), slot, &key) || *slot == nullptr) {
        if (g_hge != nullptr) {
            g_hge->System_Log("Mini-game: cell %d names the sprite \"%s\", which the location lacks; it is left out",
                              cell, name.c_str());
        }
        return false;
    }
    m_acquiredSprites.push_back({*slot, key});
    return true;
}

void CTemplateMiniGame::BuildCells(std::vector<TSpriteStates>& cells) {
    std::lock_guard lock(g_descriptionLock);
    int index = 0;
    for (TSpriteStates& cell : cells) {
        cell.current_angle = cell.target_angle = cell.rotate;
        cell.home_position = cell.position;
        cell.initial_state = cell.first_state;
        cell.state_sprites.clear();
        // An entry in the angle list overrides "rotate": with angles 0 and 1.5 and index 1, the
        // cell starts at 1.5. An index outside the list keeps "rotate".
        if (!cell.angles_float.empty() && cell.current_angle_index >= 0 &&
            static_cast<size_t>(cell.current_angle_index) < cell.angles_float.size()) {
            cell.current_angle = cell.target_angle = cell.angles_float[static_cast<size_t>(cell.current_angle_index)];
        }
        const std::pair<const std::vector<std::string>*, std::vector<hgeSprite*>*> looks[] = {
            {&cell.States, &cell.state_sprites},
            {&cell.States_Over, &cell.over_sprites},
            {&cell.States_Press, &cell.press_sprites},
            {&cell.States_Finished, &cell.finished_sprites}};
        for (const auto& [names, pictures] : looks) {
            for (const std::string& name : *names) {
                hgeSprite* sprite = nullptr;
                // A missing picture leaves no gap, so the later ones move down: if the second of
                // three names is missing, the third picture ends up at index 1. State indices
                // count the pictures found, not the names.
                if (AcquireCellSprite(name, &sprite, index)) {
                    pictures->push_back(sprite);
                    cell.work_position = cell.position;
                }
            }
        }
        AcquireCellSprite(cell.icon_spt, &cell.icon_sprite, index);
        AcquireCellSprite(cell.drop_spt, &cell.drop_sprite, index);
        AcquireCellSprite(cell.mask_spt, &cell.mask_sprite, index);
        ++index;
    }
}

void CTemplateMiniGame::AttachCellResources(std::vector<TSpriteStates>& cells) {
    for (TSpriteStates& cell : cells) {
        if (!cell.font.empty() && g_resourceManager != nullptr) {
            cell.font_handle = g_resourceManager->GetFont(cell.font.c_str());
        }
        // Only a cell without an animation gets one, so attaching again does not create a second
        // and lose the first handle.
        if (cell.animation_handle == -1 && !cell.animation.empty()) {
            cell.animation_handle = g_animationManager.Create(cell.animation.c_str());
        }
    }
}

void CTemplateMiniGame::AttachResources() {
    CFindWords::AttachResources();
    AttachCellResources(m_wordsDesc.Sprites_Desc_States);
    AttachCellResources(m_wordsDesc.Second_Sprites_Desc_States);
    if (hgeResourceManager* resources = g_worldObjectManager.resources; resources != nullptr) {
        // Sharing is switched off for this one lookup only. The resource manager belongs to the
        // world objects, so their setting is put back right after.
        const bool shared = resources->shareObjects;
        resources->shareObjects = false;
        m_wordsDesc.mask_boiler_sprite = LocationSprite(m_wordsDesc.mask_boiler);
        resources->shareObjects = shared;
    }
    m_wordsDesc.user_particle1_handle = NewEmitter(m_wordsDesc.user_particle1);
    m_wordsDesc.user_particle2_handle = NewEmitter(m_wordsDesc.user_particle2);
    PlaceCheckButton(m_described);
    m_overBackSprite = LocationSprite(m_puzzleDesc.over_back_image);
}

void CTemplateMiniGame::PlaceCheckButton(bool described) {
    m_checkButton = g_guiManager.FindGui(kHiddenObjectLayer, "template_btn");
    if (m_checkButton == nullptr) {
        return;
    }
    if (described) {
        // The button outlives the game, so the pictures of an earlier one are cleared before the
        // new ones are added. They go in as inactive, active and over.
        m_checkButton->ClearAnimations();
        for (const std::string* name : {&m_puzzleDesc.inactive_image, &m_puzzleDesc.active_image, &m_puzzleDesc.over_image}) {
            m_checkButton->AddSprite(LocationSprite(*name));
        }
        m_checkButton->SetPosV(m_puzzleDesc.field_data.position + m_puzzleDesc.check_button_pos);
        m_checkButton->SetVisible(true);
        m_checkButton->SetEnabled(true);
    }
    // Comes last so that it overrides the position set above; the button stays visible and enabled
    // but out of reach.
    if (!m_wordsDesc.CheckButtonNeed) {
        m_checkButton->SetPosV(kCheckButtonAway);
    }
}

bool CTemplateMiniGame::Activate(TLocationState* record, bool /*flag*/) {
    if (record == nullptr || m_owner == nullptr || !LoadDescription(m_owner->path.c_str())) {
        return false;
    }
    AttachPendingResources();
    // Restoring comes after the cells are built, as BuildCells would overwrite restored angles.
    // The solved flag comes last because it is worked out from the restored cells.
    const bool restored = Deserialize(record->stateText4);
    m_fieldSolved = SolvedNow();
    return restored;
}

// Takes the same steps as Activate but answers false even when the state was restored, so the
// result says nothing about success.
bool CTemplateMiniGame::ActivateWithoutResult(TLocationState* record) {
    if (record != nullptr && m_owner != nullptr && LoadDescription(m_owner->path.c_str())) {
        AttachPendingResources();
        static_cast<void>(Deserialize(record->stateText4));
        m_fieldSolved = SolvedNow();
    }
    return false;
}

bool CTemplateMiniGame::SolvedNow() {
    // A field without cells never counts as solved, whatever IsSolved answers for it.
    return !Cells().empty() && IsSolved();
}

void CTemplateMiniGame::CheckSolution() {
    // With a check button the answer changes only here or on activation, so a correct field stays
    // unsolved until it is checked. Without one, Update asks on each frame and this call does
    // nothing.
    if (m_wordsDesc.CheckButtonNeed) {
        m_fieldSolved = SolvedNow();
    }
}

void CTemplateMiniGame::Update(float dt) {
    AttachPendingResources();
    if (HasParticles()) {
        for (int handle : {m_wordsDesc.user_particle1_handle, m_wordsDesc.user_particle2_handle}) {
            if (handle != -1) {
                g_particleManager.Update(dt, handle);
            }
        }
    }
    CFieldMiniGame::Update(dt);
    // The cells move before the solved test below, so a move that completes the field counts in
    // the same frame.
    UpdateCells(dt);
    if (!m_wordsDesc.CheckButtonNeed) {
        m_fieldSolved = SolvedNow();
    }
    if (m_checkButton != nullptr) {
        m_checkButton->SetAlpha(static_cast<int>(g_subGameWindowAlpha));
    }
}

bool CTemplateMiniGame::GetIcon(hgeSprite** sprite, hgeVector* position) {
    if (sprite == nullptr || position == nullptr) {
        return false;
    }
    *sprite = LocationSprite(m_puzzleDesc.back_image);
    *position = m_puzzleDesc.field_data.position + m_puzzleDesc.back_position;
    // Both outputs are written even when the picture is not found, so on false the sprite is null
    // and the position is still set. Only a null argument leaves them untouched.
    return *sprite != nullptr;
}
