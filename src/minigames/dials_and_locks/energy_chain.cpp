/*
 * Traces energy from the source through touching cells each frame and marks the game solved once
 * it reaches a sink. Update clears the last frame's lights, SpreadEnergy walks the cells and
 * lights connectors, and the sinks are tested last, against the fresh result.
 */
#include "minigames/dials_and_locks/open_safe_game.h"

namespace {

enum EnergyRole { kTile = 0, kSource = 1, kSink = 2, kConnector = 3 };

}  // namespace

bool CEnergyChain::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kTile;
}

TSpriteStates* CEnergyChain::ConnectorBetween(const TSpriteStates* a, const TSpriteStates* b) {
    for (TSpriteStates& connector : Cells()) {
        if (connector.mutex == kConnector && CellsTouch(&connector, a) && CellsTouch(&connector, b)) {
            return &connector;
        }
    }
    return nullptr;
}

// A depth-first walk in which m_visited stops it circling round a ring of tiles. A touching cell
// with no connector is not marked, so it can still be reached through another neighbour.
void CEnergyChain::SpreadEnergy(TSpriteStates* cell) {
    m_visited.insert(cell);
    for (TSpriteStates& next : Cells()) {
        if ((next.mutex != kTile && next.mutex != kSink) || m_visited.contains(&next) || !CellsTouch(&next, cell)) {
            continue;
        }
        if (TSpriteStates* connector = ConnectorBetween(cell, &next)) {
            connector->current_state = 1;
            m_lit.insert(&next);
            SpreadEnergy(&next);
        }
    }
}

void CEnergyChain::Update(float dt) {
    COpenSafeGame::Update(dt);
    TSpriteStates* source = nullptr;
    if (!FindCellByMutex(kSource, &source)) {
        return;
    }
    m_lit.clear();
    for (TSpriteStates& cell : Cells()) {
        if (cell.mutex == kConnector) {
            cell.current_state = 0;
        }
    }
    m_visited.clear();
    SpreadEnergy(source);
    for (const TSpriteStates& cell : Cells()) {
        if (cell.mutex == kSink && IsLit(&cell)) {
            m_fieldSolved = true;
        }
    }
}
