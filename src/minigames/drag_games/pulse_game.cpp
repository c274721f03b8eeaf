/*
 * Sets up, links, checks and saves the block board. Init places the blocks from the start map
 * unless a saved board was loaded first, then gathers them into m_blocks and links each kind into
 * a chain from the order map, read at the cell each block stands on. Placement must therefore come
 * before linking, in Init and Restart alike. A block's current cell is derived from its centre
 * whenever it is needed. Serialize writes the board as two maps of the same form, which
 * Deserialize feeds to PlaceBlocks and m_order.
 */
#include "minigames/drag_games/pulse_game.h"

#include <algorithm>
#include <map>

#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "minigames/framework/int_lists.h"
#include "minigames/save/mini_game_serialize.h"
#include "services/media/particle_manager.h"

namespace {

constexpr int kFirstKind = 1;
constexpr int kLastKind = 9;
constexpr float kRestTolerance = 0.1f;

// An index outside the map gives 0, which the callers take as closed, no goal or no chain place,
// so a short map reads as if padded with zeros.
int ValueAt(const std::vector<int>& map, int index) {
    return index >= 0 && static_cast<size_t>(index) < map.size() ? map[static_cast<size_t>(index)] : 0;
}

}  // namespace

CPulseGame::~CPulseGame() {
    StopDragSound();
}

bool CPulseGame::Init() {
    CFindWords::Init();
    ParseMaps();
    // With a loaded board, positions and m_order already come from the save, and this branch would
    // overwrite them.
    if (!m_stateLoaded) {
        ParseIntList(m_wordsDesc.alpha_matrix, &m_order);
        PlaceBlocks(m_start);
    }
    CollectBlocks();
    LinkChains();
    for (int handle : {m_wordsDesc.user_particle1_handle, m_wordsDesc.user_particle2_handle}) {
        if (handle != -1) {
            g_particleManager.Start(handle);
        }
    }
    m_dragSound.name = m_wordsDesc.user_sound1;
    m_dragSound.loop = true;
    return true;
}

void CPulseGame::ParseMaps() {
    for (auto [text, map] : {std::pair{&m_wordsDesc.words, &m_goal}, std::pair{&m_wordsDesc.matrix_fill, &m_start},
                             std::pair{&m_wordsDesc.iterations_matrix, &m_open}}) {
        map->clear();
        ParseIntList(*text, map);
    }
}

void CPulseGame::CollectBlocks() {
    m_blocks.clear();
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex >= kFirstKind && cell.mutex <= kLastKind) {
            m_blocks.push_back({.cell = &cell});
        }
    }
}

int CPulseGame::CellUnder(const hgeVector& point) const {
    return PointToCellIndex(point.x + m_puzzleDesc.field_data.position.x, point.y + m_puzzleDesc.field_data.position.y,
                            false);
}

// The template gives the point on the screen; blocks stand relative to the field. The index
// is one of the grid, not of the cell list, so it is not held to the list's length.
hgeVector CPulseGame::CellPoint(int index) const {
    hgeVector point = m_puzzleDesc.field_data.position;
    static_cast<void>(CellIndexToPoint(index, &point, m_wordsDesc.Sprites_Desc_States, true));
    return point - m_puzzleDesc.field_data.position;
}

// A block's cell is judged from this point: a block 64 wide and 30 pixels off its place still
// counts in its own cell, at 40 in the next.
hgeVector CPulseGame::Centre(const Block& block) const {
    return block.cell->position +
           hgeVector(static_cast<float>(m_wordsDesc.width_segment), static_cast<float>(m_wordsDesc.height_segment)) * 0.5f;
}

bool CPulseGame::IsOpen(int index) const {
    return index != -1 && ValueAt(m_open, index) >= 1;
}

int CPulseGame::LinkCount(const Block& block) const {
    return (block.previous != -1 ? 1 : 0) + (block.next != -1 ? 1 : 0);
}

// Works on Cells() because Init calls it before m_blocks is filled. Each entry takes the first
// cell of its kind not yet taken, so two entries of 3 use the first and second cells with mutex 3.
// An entry past the grid's size uses up a block without moving it.
void CPulseGame::PlaceBlocks(const std::vector<int>& list) {
    std::vector<bool> placed(Cells().size(), false);
    const int cells = m_wordsDesc.width * m_wordsDesc.height;
    for (size_t i = 0; i < list.size(); ++i) {
        const int kind = list[i];
        if (kind == 0) {
            continue;
        }
        for (size_t j = 0; j < Cells().size(); ++j) {
            if (Cells()[j].mutex != kind || placed[j]) {
                continue;
            }
            placed[j] = true;
            if (static_cast<int>(i) < cells) {
                Cells()[j].position = CellPoint(static_cast<int>(i));
            }
            break;
        }
    }
}

void CPulseGame::LinkChains() {
    std::map<int, std::vector<int>> byKind;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i].previous = m_blocks[i].next = -1;
        byKind[m_blocks[i].cell->mutex].push_back(static_cast<int>(i));
    }
    for (const auto& [kind, members] : byKind) {
        std::vector<int> chain;
        // Places are looked for from 1 up to the number of the kind's blocks. Blocks with places
        // 2, 1, 3 become second, first and third; a place of 0 or, among three blocks, of 5 is not
        // met, and that block keeps -1 on both sides. Equal places follow each other in block
        // order.
        for (int place = 1; place <= static_cast<int>(members.size()); ++place) {
            for (int block : members) {
                if (ValueAt(m_order, CellOf(m_blocks[static_cast<size_t>(block)])) == place) {
                    chain.push_back(block);
                }
            }
        }
        for (size_t i = 1; i < chain.size(); ++i) {
            m_blocks[static_cast<size_t>(chain[i - 1])].next = chain[i];
            m_blocks[static_cast<size_t>(chain[i])].previous = chain[i - 1];
        }
    }
}

int CPulseGame::OccupantOf(int index) const {
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (static_cast<int>(i) != m_dragged && CellOf(m_blocks[i]) == index) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CPulseGame::CanTurn(int axis) const {
    if (m_dragged == -1) {
        return false;
    }
    const int cell = CellOf(m_blocks[static_cast<size_t>(m_dragged)]);
    const hgeVector centre = Centre(m_blocks[static_cast<size_t>(m_dragged)]);
    const hgeVector step = axis == kVertical ? hgeVector(0.0f, static_cast<float>(m_wordsDesc.height_segment))
                                             : hgeVector(static_cast<float>(m_wordsDesc.width_segment), 0.0f);
    return cell != -1 && (IsOpen(CellUnder(centre + step)) || IsOpen(CellUnder(centre - step)));
}

void CPulseGame::Restart() {
    m_dragState = kIdle;
    m_dragged = -1;
    // Parsed again because a loaded save may have replaced m_order with its own.
    ParseIntList(m_wordsDesc.alpha_matrix, &m_order);
    PlaceBlocks(m_start);
    LinkChains();
}

bool CPulseGame::IsSolved() {
    if (m_dragState != kIdle) {
        return false;
    }
    // Blocks of one kind are interchangeable: the goal is met by kind, not by place in the chain.
    const bool solved = !m_blocks.empty() && std::ranges::all_of(m_blocks, [this](const Block& block) {
        const int cell = CellOf(block);
        return cell != -1 && ValueAt(m_goal, cell) == block.cell->mutex &&
               (block.cell->position - CellPoint(cell)).Length() <= kRestTolerance;
    });
    m_fieldSolved = solved;
    return solved;
}

void CPulseGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
    for (int handle : {m_wordsDesc.user_particle1_handle, m_wordsDesc.user_particle2_handle}) {
        RenderFieldEffect(handle, true);
    }
}

std::string CPulseGame::Serialize() {
    TPulseSerialize record;
    record.object_matrix.assign(m_start.size(), 0);
    record.link_matrix.assign(m_start.size(), 0);
    for (const Block& block : m_blocks) {
        const int cell = CellOf(block);
        if (cell != -1 && static_cast<size_t>(cell) < m_start.size()) {
            record.object_matrix[static_cast<size_t>(cell)] = block.cell->mutex;
        }
    }
    for (const Block& first : m_blocks) {
        // Chains are walked from their heads. A lone block is skipped and keeps 0 in link_matrix,
        // which LinkChains reads back as belonging to no chain; a chain on cells 4, 5 and 6 writes
        // 1, 2 and 3 there.
        if (first.previous != -1 || first.next == -1) {
            continue;
        }
        int place = 1;
        for (const Block* block = &first;; block = &m_blocks[static_cast<size_t>(block->next)]) {
            const int cell = CellOf(*block);
            if (cell != -1 && static_cast<size_t>(cell) < m_start.size()) {
                record.link_matrix[static_cast<size_t>(cell)] = place;
            }
            ++place;
            if (block->next == -1) {
                break;
            }
        }
    }
    return WriteSaveRecord(record);
}

// The saved board holds the start's blocks, each once. A chain place no chain reaches leaves
// its block out of every chain, as the description's own order does.
bool CPulseGame::SavedBoardFits(const TPulseSerialize& record) const {
    std::vector<int> start;
    // Read from the description and not from m_start, which is empty until Init has run ParseMaps.
    ParseIntList(m_wordsDesc.matrix_fill, &start);
    // A placement of another board would put the blocks anywhere.
    if (record.object_matrix.size() != start.size() || record.link_matrix.size() != start.size()) {
        LogRefusedSave("the board's size differs", std::to_string(record.object_matrix.size()).c_str());
        return false;
    }
    // Dropping zeros and sorting compares the kinds and their counts, wherever they stand: 0, 2,
    // 1, 2 and 2, 2, 0, 1 both become 1, 2, 2.
    const auto blocks = [](std::vector<int> kinds) {
        std::erase(kinds, 0);
        std::ranges::sort(kinds);
        return kinds;
    };
    if (blocks(record.object_matrix) != blocks(start)) {
        LogRefusedSave("the blocks are not the board's", "object_matrix");
        return false;
    }
    return true;
}

bool CPulseGame::Deserialize(const std::string& text) {
    TPulseSerialize record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    if (!SavedBoardFits(record)) {
        return false;
    }
    PlaceBlocks(record.object_matrix);
    m_order = record.link_matrix;
    // Set after both checks have passed, so a refused save leaves the board alone and Init lays
    // out the start. Links are not built here; Init makes them from the new m_order.
    m_stateLoaded = true;
    return true;
}
