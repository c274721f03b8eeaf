#include "minigames/tile_puzzles/puzzle_game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/engine/sprite.h"
#include "core/game_log.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "scenes/location_state.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr int kPuzzleKind = 5;
constexpr char kDescriptionRoot[] = "Puzzle";
enum CellLayer { kLayerHome = 0, kLayerAway = 1, kLayerLit = 2 };

int IntParam(const CBaseGame& game, const char* key) {
    return std::atoi(game.GetGameParam(key).c_str());
}

}  // namespace

CPuzzleGame::CPuzzleGame() {
    m_findVariant = kPuzzleKind;
    m_clickMultiplier = 1;
}

bool CPuzzleGame::LoadDescription(const char* path) {
    if (path == nullptr) {
        return false;
    }
    TPuzzleDesc loaded;
    if (!LoadXmlWithPackFallback(path, kDescriptionRoot, &loaded)) {
        return false;
    }
    m_puzzleDesc = loaded;
    m_overBackSprite = g_worldObjectManager.GetObjectSprite(m_puzzleDesc.over_back_image.c_str());
    return true;
}

bool CPuzzleGame::Init() {
    CFieldMiniGame::Init();
    m_rightMenu = g_guiManager.FindGui(2, "right_menu");
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
    }
    m_timePerClick = static_cast<float>(IntParam(*this, "time_per_click"));
    m_clickScore = IntParam(*this, "click_score");
    m_bestTime = IntParam(*this, "best_time");
    m_bestBonus = IntParam(*this, "best_bonus");
    m_secondBestTime = IntParam(*this, "second_best_time");
    m_secondBestBonus = IntParam(*this, "second_best_bonus");
    m_noBonus = IntParam(*this, "no_bonus");
    m_doubleSwapBonus = IntParam(*this, "double_swap_bonus");
    m_placeDescControl = m_rightMenu != nullptr ? m_rightMenu->FindChild("place_desc") : nullptr;
    if (auto* text = dynamic_cast<CText*>(m_placeDescControl)) {
        text->SetText(g_localizationTable.Localize(m_description.c_str()));
    }
    return true;
}

bool CPuzzleGame::IsCompleted() {
    return AllPiecesHome();
}

bool CPuzzleGame::AllPiecesHome() const {
    // A field without cells is missing its description: that is no solved picture.
    if (m_cells.empty()) {
        return false;
    }
    const FieldGeometry geometry = FieldGeometry::Of(m_puzzleDesc.field_data);
    return std::ranges::all_of(m_cells, [&geometry](const auto& entry) {
        return geometry.IndexOf(entry.first.first, entry.first.second) == entry.second.pieceId;
    });
}

int CPuzzleGame::CountPiecesInPlace() const {
    const FieldGeometry geometry = FieldGeometry::Of(m_puzzleDesc.field_data);
    int count = 0;
    for (const auto& [key, cell] : m_cells) {
        const bool moving = std::ranges::any_of(m_movingPieces, [&cell](const MovingPiece& piece) {
            return piece.id == cell.pieceId;
        });
        if (!moving && geometry.IndexOf(key.first, key.second) == cell.pieceId) {
            ++count;
        }
    }
    return count;
}

bool CPuzzleGame::LoadSceneFromGame(TGame* record) {
    CFieldMiniGame::LoadSceneFromGame(record);
    if (record == nullptr) {
        return false;
    }
    const bool loaded = LoadDescription(record->path.c_str());
    if (!loaded) {
        GameLog("Puzzle: the description \"%s\" could not be read; the game can only be skipped",
            record->path.c_str());
    }
    BuildCellLayers();
    BuildHitShapes();
    return loaded;
}

void CPuzzleGame::BuildCellLayers() {
    ReleaseCellSprites();
    BuildLayersFrom(BuildFieldLayout(m_puzzleDesc.field_data));
}

void CPuzzleGame::BuildLayersFrom(const FieldLayout& layout) {
    const std::string* images[] = {&m_puzzleDesc.active_image, &m_puzzleDesc.inactive_image,
                                   &m_puzzleDesc.over_image};
    for (int layer = kLayerHome; layer <= kLayerLit; ++layer) {
        const hgeSprite* sprite = g_worldObjectManager.GetObjectSprite(images[layer]->c_str());
        BuildCellLayer(m_puzzleDesc, layout, layer, sprite);
    }
}

bool CPuzzleGame::Activate(TLocationState* record, bool flag) {
    if (record == nullptr) {
        return false;
    }
    // The stored scene of the game's world objects, when the record has one: the sub-game
    // window hands the save text back in every slot, and that is no scene.
    if (HasSceneText(*record) && record->stateText1 != record->stateText4) {
        static_cast<void>(CFindObject::Activate(record, flag));
    }
    if (m_owner == nullptr || !LoadDescription(m_owner->path.c_str())) {
        return false;
    }
    m_savedLayout.clear();
    if (!Deserialize(record->stateText4)) {
        return false;
    }
    // A game that deals no pieces (the word search) keeps its own state in the text and lays
    // its field as described. Answering false here threw its save away as a location's own
    // game: the controller took it for unreadable and dropped the saved timer, finished
    // sub-games and hint state with it.
    if (!ShufflesField()) {
        BuildCellLayers();
        BuildHitShapes();
        return true;
    }
    // The saved text is the player's file: a layout that does not deal every piece once
    // is refused, and the game is dealt afresh.
    if (!FitsField(m_savedLayout, m_puzzleDesc.field_data)) {
        GameLog("Puzzle: the saved layout of game %d does not fit \"%s\"; the pieces are dealt afresh", m_owner->n,
            m_owner->path.c_str());
        m_savedLayout.clear();
        return false;
    }
    ReleaseCellSprites();
    BuildLayersFrom(m_savedLayout);
    BuildHitShapes();
    return true;
}

// Both texts, and true: the window keeps a game's text only then, so the laid pieces are
// there when the player comes back (answering false threw the deal away on every close).
// Answers true once the text is written: the sub-game window keeps a game's text only then,
// and a puzzle left half done would come back dealt afresh.
bool CPuzzleGame::StoreState(TLocationState* record) {
    const std::string text = Serialize();
    if (record == nullptr || text.empty()) {
        return false;
    }
    record->stateText1 = record->stateText4 = text;
    return true;
}

bool CPuzzleGame::GetIcon(hgeSprite** sprite, hgeVector* position) {
    if (sprite == nullptr || position == nullptr) {
        return false;
    }
    *sprite = g_worldObjectManager.GetObjectSprite(m_puzzleDesc.back_image.c_str());
    *position = m_puzzleDesc.field_data.position + m_puzzleDesc.back_position;
    return *sprite != nullptr;
}

std::string CPuzzleGame::GetProgressText() {
    char text[32];
    std::snprintf(text, sizeof text, "(%d/%d)", CountPiecesInPlace(), m_puzzleDesc.field_data.segments);
    return text;
}

void CPuzzleGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    const uint32_t colour = SceneDrawColour();
    const FieldGeometry geometry = FieldGeometry::Of(m_puzzleDesc.field_data);
    const hgeVector& origin = m_puzzleDesc.field_data.position;
    for (const auto& [key, cell] : m_cells) {
        const bool gliding = !m_piecesArrived && std::ranges::any_of(m_movingPieces, [&cell](const MovingPiece& piece) {
                                 return piece.id == cell.pieceId;
                             });
        if (gliding) {
            continue;
        }
        int layer = geometry.IndexOf(key.first, key.second) == cell.pieceId ? kLayerHome : kLayerAway;
        if (cell.pieceId == m_hoverId || cell.pieceId == m_selectedId) {
            layer = kLayerLit;
        }
        const auto sprite = cell.layers.find(layer);
        if (sprite != cell.layers.end()) {
            const hgeVector at = origin + hgeVector(static_cast<float>(key.first * geometry.side),
                                                    static_cast<float>(key.second * geometry.side));
            DrawSpriteAt(sprite->second.get(), at, 0.0f, 1.0f, 1.0f, &colour);
        }
    }
    DrawMovingPieces();
    if (m_overBackSprite != nullptr) {
        DrawSpriteAt(m_overBackSprite, origin + m_puzzleDesc.over_back_position, 0.0f, 1.0f, 1.0f, &colour);
    }
}
