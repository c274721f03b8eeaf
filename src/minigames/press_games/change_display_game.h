// The switch-and-link display game (game type 53): displays ("mutex" 3) light when as many
// of their links ("mutex" 5) are lit as their "third_mutex" asks. Pointing at a source
// ("mutex" 4) previews at half alpha the first dark link its "third_mutex" reaches; a click
// makes it stay, and a click on a lit link puts it out. The power switch ("mutex" 6), when
// there is one, must be off while wiring and on for the displays to show. Solved one second
// after every display is lit with the power on. The cells' states are saved.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "minigames/press_games/press_buttons_game.h"

class CChangeDisplayGame : public CPressButtonsGame {
public:
    static constexpr int kDisplay = 3;
    static constexpr int kSource = 4;
    static constexpr int kLink = 5;
    static constexpr int kPowerSwitch = 6;

    bool Init() override;
    void Update(float dt) override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] std::string Serialize() override { return SerializeCellStates(); }
    bool Deserialize(const std::string& text) override { return DeserializeCellStates(text); }
    void OnCellAction(int /*index*/) override {}
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell->mutex == kDisplay; }
    [[nodiscard]] bool ActOnPress() override { return true; }

    std::vector<TSpriteStates*> m_sources;
    std::vector<TSpriteStates*> m_links;
    // Each display's links: those a source of the display's group reaches.
    std::map<TSpriteStates*, std::set<TSpriteStates*>> m_displayMap;
    TSpriteStates* m_powerSwitch = nullptr;
    TSpriteStates* m_hoveredLink = nullptr;
    TSpriteStates* m_previewedLink = nullptr;
    bool m_leftWasDown = false;
    bool m_armed = false;
    float m_solveDelay = 0.0f;

private:
    void UpdatePowerSwitch(bool click, const hgeVector& mouse);
    void UpdateWiring(bool click, const hgeVector& mouse);
    void PreviewLink(const hgeVector& mouse);
    void SwitchOffLink(const hgeVector& mouse, const TSpriteStates* kept);
    void UpdateHover(const hgeVector& mouse);
    void UpdateDisplays();
    [[nodiscard]] bool PowerOn() const { return m_powerSwitch != nullptr && m_powerSwitch->current_state != 0; }
    [[nodiscard]] bool PowerOff() const { return m_powerSwitch != nullptr && m_powerSwitch->current_state == 0; }
    [[nodiscard]] bool Hit(TSpriteStates* cell, const hgeVector& mouse) { return HitTestCell(cell, nullptr, &mouse, false); }
};
