// The field's cells: the deal of the pieces, the cells' layer sprites, swaps with their
// gliding pieces, and the save text of the layout.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/records/minigame_cells_desc.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "minigames/framework/field_mini_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr char kSwapSound[] = "mini_games_operations";

// The cell's top-left corner: with side 100 and the field at (50, 20), cell (2, 1) starts at (250,
// 120).
hgeVector CellCorner(const TMiniGameField& field, const FieldGeometry& geometry, const CellKey& key) {
    const auto side = static_cast<float>(geometry.side);
    return field.position + hgeVector(static_cast<float>(key.first) * side, static_cast<float>(key.second) * side);
}

}  // namespace

uint32_t SceneDrawColour() {
    // The clamp comes before the cast because a negative float has no defined unsigned value and
    // one above 255 would spill out of the top byte; 128 gives 0x80FFFFFF.
    const auto alpha = static_cast<uint32_t>(std::clamp(g_subGameWindowAlpha, 0.0f, 255.0f));
    return (alpha << 24) | 0x00FFFFFFu;
}

// An unusable field gives the all-zero geometry, which has no cells, so nothing is dealt on it. A
// worked cut: 800 x 600 with 40 segments is 480000 / 40 = 12000, whose root cut to an integer is
// 109, so 7 columns and 5 rows, 35 cells, with a strip left over at the right and the bottom.
FieldGeometry FieldGeometry::Of(const TMiniGameField& field) {
    if (field.segments <= 0 || field.width <= 0 || field.height <= 0) {
        return {};
    }
    const long long area = static_cast<long long>(field.width) * field.height;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(area / field.segments)));
    // More segments than pixels make the quotient 0; leaving here keeps the divisions below from
    // dividing by zero.
    if (side <= 0) {
        return {};
    }
    return {side, field.width / side, field.height / side};
}

int FieldGeometry::PieceCount(const TMiniGameField& field) const {
    return std::min(CellCount(), std::max(field.segments, 0));
}

// Deals cell by cell, row by row, from a pool of undealt ids. A shuffled cell first takes its own
// id out of the pool, draws from the rest, then puts its id back for later cells. Three pieces in
// a row: cell 0 draws 1 from {1, 2}, cell 1 draws 0 from {2, 0}, cell 2 finds only its own 2 and
// trades with cell 0, so the row reads 2, 0, 1.
FieldLayout CFieldMiniGame::BuildFieldLayout(const TMiniGameField& field) {
    const FieldGeometry geometry = FieldGeometry::Of(field);
    // A grid with more cells than "segments" deals only that many pieces, and never an id
    // beyond the grid: both would cut sprites outside the picture.
    const int pieces = geometry.PieceCount(field);
    std::vector<int> pool(static_cast<size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        pool[static_cast<size_t>(i)] = i;
    }
    const bool shuffle = ShufflesField();
    FieldLayout layout;
    for (int r = 0; r < geometry.rows; ++r) {
        for (int c = 0; c < geometry.columns; ++c) {
            const int home = geometry.IndexOf(c, r);
            if (home >= pieces) {
                continue;
            }
            const auto own = std::ranges::find(pool, home);
            const bool heldBack = shuffle && own != pool.end();
            if (heldBack) {
                pool.erase(own);
            }
            if (pool.empty()) {
                // Only the last cell can be left with its own piece: it trades with cell (0, 0).
                layout[{c, r}] = layout[{0, 0}];
                layout[{0, 0}] = home;
                return layout;
            }
            // Without a shuffle nothing leaves the pool, so the home index still finds the piece
            // with that id.
            const int pick = shuffle ? g_hge->Random_Int(0, static_cast<int>(pool.size()) - 1) : home;
            layout[{c, r}] = pool[static_cast<size_t>(pick)];
            if (shuffle) {
                pool.erase(pool.begin() + pick);
            }
            if (heldBack) {
                pool.push_back(home);
            }
        }
    }
    return layout;
}

void CFieldMiniGame::BuildCellLayer(const TPuzzleDesc& desc, const FieldLayout& layout, int layer,
                                    const hgeSprite* layerSprite) {
    if (layerSprite == nullptr) {
        return;
    }
    const FieldGeometry geometry = FieldGeometry::Of(desc.field_data);
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    layerSprite->GetTextureRect(&originX, &originY, &width, &height);
    const auto side = static_cast<float>(geometry.side);
    for (const auto& [key, pieceId] : layout) {
        FieldCell& cell = m_cells[key];
        cell.pieceId = pieceId;
        const GridCell home = geometry.CellOf(pieceId);
        // The cut starts at the layer's own texture origin, since the picture may be only part of
        // a texture. The piece's home decides the square, not the cell it now lies in: with side
        // 100 and 8 columns, piece 10 is cut at offset (200, 100).
        cell.layers[layer] = std::make_unique<hgeSprite>(layerSprite->GetTexture(),
                                                         originX + static_cast<float>(home.column) * side,
                                                         originY + static_cast<float>(home.row) * side, side, side);
    }
}

GridCell CFieldMiniGame::CellAtPoint(float x, float y, const TMiniGameField& field) {
    const FieldGeometry geometry = FieldGeometry::Of(field);
    const float dx = x - field.position.x;
    const float dy = y - field.position.y;
    // Negative offsets must go before the casts, which cut toward zero: -5 pixels would otherwise
    // count as column 0.
    if (geometry.side <= 0 || dx < 0.0f || dy < 0.0f) {
        return {};
    }
    const int c = static_cast<int>(dx / static_cast<float>(geometry.side));
    const int r = static_cast<int>(dy / static_cast<float>(geometry.side));
    // The strip left over by the integer cut is outside too: with side 109 and 7 columns, an
    // offset of 780 gives column 7.
    if (c >= geometry.columns || r >= geometry.rows) {
        return {};
    }
    return {c, r};
}

CellKey* CFieldMiniGame::FindPieceCell(int pieceId, CellKey* out) {
    bool found = false;
    for (const auto& [key, cell] : m_cells) {
        if (cell.pieceId == pieceId) {
            *out = key;
            found = true;
        }
    }
    return found ? out : nullptr;
}

int CFieldMiniGame::SwapCells(int id1, int id2, const TMiniGameField& field) {
    // The emitters are released before the list is cleared, because clearing it drops their
    // handles. A swap made during a glide therefore ends that glide at once.
    ReleaseMovingPieces();
    g_soundManager.PlaySoundByName(kSwapSound, false, SoundVolume(), 0);
    m_movingPieces.clear();
    CellKey first;
    CellKey second;
    if (FindPieceCell(id1, &first) == nullptr || FindPieceCell(id2, &second) == nullptr) {
        return 0;
    }
    FieldCell& a = m_cells[first];
    FieldCell& b = m_cells[second];
    std::swap(a.pieceId, b.pieceId);
    // The sprites change owner but stay at their addresses. Id and layers must move together, or a
    // cell would show another piece than the one it holds.
    std::swap(a.layers, b.layers);
    const FieldGeometry geometry = FieldGeometry::Of(field);
    const int home = (geometry.IndexOf(first.first, first.second) == a.pieceId ? 1 : 0) +
                     (geometry.IndexOf(second.first, second.second) == b.pieceId ? 1 : 0);
    const hgeVector firstCorner = CellCorner(field, geometry, first);
    const hgeVector secondCorner = CellCorner(field, geometry, second);
    // After the exchange b holds the piece that came from the first cell, so that sprite glides
    // from first to second. With 3 in the first cell and 7 in the second, this entry shows piece 3
    // but carries id 7.
    AddMovingPiece(b, id2, firstCorner, secondCorner);
    AddMovingPiece(a, id1, secondCorner, firstCorner);
    return home;
}

void CFieldMiniGame::AddMovingPiece(const FieldCell& carrier, int id, const hgeVector& from, const hgeVector& to) {
    MovingPiece piece;
    const auto sprite = carrier.layers.find(0);
    // Borrowed from the carrier cell, so it is valid only as long as that sprite lives. Without a
    // layer 0 the piece glides unseen and only its trail shows.
    piece.sprite = sprite == carrier.layers.end() ? nullptr : sprite->second.get();
    piece.id = id;
    piece.start = from;
    piece.position = from;
    piece.target = to;
    piece.emitter = g_particleManager.CreateEmitter(m_particleName.c_str(), nullptr, nullptr);
    if (piece.emitter != -1) {
        g_particleManager.Start(piece.emitter);
    }
    m_movingPieces.push_back(piece);
}

// The pieces stay in the list; ReleaseEmitter sets each handle to -1.
void CFieldMiniGame::ReleaseMovingPieces() {
    for (MovingPiece& piece : m_movingPieces) {
        g_particleManager.ReleaseEmitter(piece.emitter);
        piece.emitter = -1;
    }
}

// Works in three stages over many updates: the pieces travel, then their trails play out, then the
// list is emptied. An emitter is stopped only when its own piece has arrived.
void CFieldMiniGame::MovePieces(float dt) {
    bool allArrived = true;
    bool allDone = true;
    for (size_t i = 0; i < m_movingPieces.size(); ++i) {
        MovingPiece& piece = m_movingPieces[i];
        if (piece.emitter != -1) {
            g_particleManager.Update(dt, piece.emitter);
        }
        if (ApproachPoint(&piece.position, &piece.target, m_pieceSpeed)) {
            allArrived = false;
            allDone = false;
        } else if (piece.emitter != -1 && g_particleManager.IsPlaying(piece.emitter)) {
            g_particleManager.Stop(piece.emitter, false);
            allDone = false;
        }
        if (i == 0) {
            // Both pieces of a swap cover the same way in opposite directions, so the first speaks
            // for both. A way of length 0 counts as 100, which avoids a division by zero.
            const float way = (piece.target - piece.start).Length();
            m_progress = way > 0.0f ? (piece.position - piece.start).Length() / way * 100.0f : 100.0f;
        }
    }
    const bool any = !m_movingPieces.empty();
    m_piecesArrived = allArrived && any;
    if (m_piecesArrived) {
        // Called again on each update while a trail still plays, so an override must stand
        // repeated calls for one swap.
        OnPiecesArrived();
    }
    if (allDone && any) {
        ReleaseMovingPieces();
        m_movingPieces.clear();
        m_piecesArrived = false;
    }
}

void CFieldMiniGame::DrawMovingPieces() {
    const uint32_t colour = SceneDrawColour();
    // The trail fades in along the way: at half way the alpha is 50 * 2.55, cut to 127.
    const int alpha = static_cast<int>(m_progress * 2.55f);
    for (MovingPiece& piece : m_movingPieces) {
        if (!m_piecesArrived && piece.sprite != nullptr) {
            DrawSpriteAt(piece.sprite, piece.position, 0.0f, 1.0f, 1.0f, &colour);
        }
        if (piece.emitter != -1) {
            const hgeVector at = piece.position + m_trailOffset;
            const float position[2] = {at.x, at.y};
            g_particleManager.MoveTo(piece.emitter, position, false);
            g_particleManager.Render(piece.emitter, &alpha, false, nullptr, nullptr);
        }
    }
}

void CFieldMiniGame::ReleaseCellSprites() {
    m_cells.clear();
}

bool CFieldMiniGame::FitsField(const FieldLayout& layout, const TMiniGameField& field) {
    const FieldGeometry geometry = FieldGeometry::Of(field);
    const int pieces = geometry.PieceCount(field);
    std::set<int> seen;
    for (const auto& [key, pieceId] : layout) {
        const bool dealtCell = key.first >= 0 && key.first < geometry.columns && key.second >= 0 &&
                               key.second < geometry.rows && geometry.IndexOf(key.first, key.second) < pieces;
        if (!dealtCell || pieceId < 0 || pieceId >= pieces || !seen.insert(pieceId).second) {
            return false;
        }
    }
    // With stray cells, bad ids and duplicates refused above, an equal count proves that no dealt
    // cell is missing. An empty layout fits only a field with no pieces.
    return static_cast<int>(layout.size()) == pieces;
}

std::string CFieldMiniGame::Serialize() {
    std::vector<TMiniGameFieldSerialize> records;
    records.reserve(m_cells.size());
    for (const auto& [key, cell] : m_cells) {
        records.push_back({key.first, key.second, cell.pieceId});
    }
    return WriteSaveRecord(records);
}

bool CFieldMiniGame::Deserialize(const std::string& text) {
    std::vector<TMiniGameFieldSerialize> records;
    if (!ReadSaveRecord(text, &records)) {
        return false;
    }
    // A later record for the same cell replaces an earlier one. Only m_savedLayout changes;
    // m_cells keeps the layout in play.
    for (const TMiniGameFieldSerialize& record : records) {
        m_savedLayout[{record.x, record.y}] = record.i;
    }
    return true;
}
