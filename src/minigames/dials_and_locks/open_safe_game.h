// The dial games on the template cells. The safe (game type 17): a click turns a dial to its
// next state, and the safe opens when every dial shows its "need_state". The door (26): two
// tiles clicked one after the other glide to each other's place and come back with their
// pictures exchanged. The energy chain (31): tiles turned by clicks as on the safe, energy
// flowing from the source ("mutex" 1) to a tile through a connector ("mutex" 3) that
// touches both, the game done once a sink ("mutex" 2) is lit; tiles are "mutex" 0.
// Files: open_safe_game.cpp (the safe and the door), energy_chain.cpp.
#pragma once

#include <set>
#include <string>

#include "core/engine/vector.h"
#include "minigames/framework/template_mini_game.h"

class COpenSafeGame : public CTemplateMiniGame {
public:
    COpenSafeGame() = default;
    ~COpenSafeGame() override = default;

    // The field's own set-up only: the word game's parameters mean nothing here.
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // Every dial starts at its "first_state".
    [[nodiscard]] bool LoadDescription(const char* path) override;
    void Restart() override {}
    // Every dial shows its "need_state".
    [[nodiscard]] bool IsSolved() override;

protected:
    // A new click on an active dial turns it, unless it may stay at its "need_state".
    void TurnClickedDial(bool pressed);
    // The effects started by dials reaching their "need_state" follow their cells and stop
    // emitting once their time is spent.
    void UpdateDialEffects(float dt);

    bool m_buttonWasDown = false;
};

class COpenDoorGame : public COpenSafeGame {
public:
    void Update(float dt) override;
    [[nodiscard]] bool IsJustCompleted() override { return m_fieldSolved; }
    void OnCellAction(int index) override;

    TSpriteStates* m_firstCell = nullptr;
    TSpriteStates* m_secondCell = nullptr;
    hgeVector m_firstStart;
    hgeVector m_secondStart;

private:
    [[nodiscard]] bool Exchanging() const { return m_firstCell != nullptr && m_secondCell != nullptr; }
    void StepExchange();
    void DeselectOnClick();
};

class CEnergyChain : public COpenSafeGame {
public:
    void Update(float dt) override;
    // Built afresh from its record every time: it keeps no save text.
    bool Activate(TLocationState* /*record*/, bool /*flag*/) override { return false; }
    // The flow decides: once a sink was lit the chain stays done.
    [[nodiscard]] bool IsSolved() override { return m_fieldSolved; }
    // Only the tiles turn.
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    [[nodiscard]] bool IsLit(const TSpriteStates* cell) const { return m_lit.contains(cell); }

private:
    void SpreadEnergy(TSpriteStates* cell);
    // The first connector touching both cells; null when none.
    [[nodiscard]] TSpriteStates* ConnectorBetween(const TSpriteStates* a, const TSpriteStates* b);

    std::set<const TSpriteStates*> m_visited;
    std::set<const TSpriteStates*> m_lit;
};
