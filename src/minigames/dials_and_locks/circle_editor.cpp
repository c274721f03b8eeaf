// The circle puzzle's hot-spot editor, a developer's aid behind "cheats_on": a right click
// picks a piece, the arrow keys move the hot spot of its picture a pixel at a time, and G
// writes the hot spots and angles to "circle.xml" in the user-data folder (never the
// working folder, which may be the game's own, read-only, install).
#include <string>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "engine/hge.h"
#include "minigames/dials_and_locks/circle_puzzle_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/profile_folder.h"
#include "scenes/wide_text.h"

namespace {

constexpr char kEditorFile[] = "circle.xml";

hgeSprite* CurrentPicture(const TSpriteStates& cell) {
    const bool inRange = cell.current_state >= 0 && static_cast<size_t>(cell.current_state) < cell.state_sprites.size();
    return inRange ? cell.state_sprites[static_cast<size_t>(cell.current_state)] : nullptr;
}

bool HasPicture(const TSpriteStates& cell) {
    return !cell.state_sprites.empty() && cell.state_sprites[0] != nullptr && !cell.States.empty();
}

}  // namespace

void CCirclePuzzleGame::RunEditor(const Parts& parts, bool newRightClick) {
    if (newRightClick) {
        for (TSpriteStates* piece : parts.pieces) {
            if (HitTestCell(piece, nullptr, nullptr, false)) {
                m_adjustedPiece = piece;
                break;
            }
        }
    }
    const struct {
        int key;
        float dx;
        float dy;
    } nudges[] = {{HGEK_LEFT, 1.0f, 0.0f}, {HGEK_RIGHT, -1.0f, 0.0f}, {HGEK_DOWN, 0.0f, -1.0f}, {HGEK_UP, 0.0f, 1.0f}};
    for (const auto& nudge : nudges) {
        if (g_hge->Input_KeyDown(nudge.key)) {
            NudgeHotSpot(nudge.dx, nudge.dy);
        }
    }
    if (g_hge->Input_KeyDown(HGEK_A + ('G' - 'A'))) {
        WriteEditorFile(parts);
    }
}

void CCirclePuzzleGame::NudgeHotSpot(float dx, float dy) {
    hgeSprite* picture = m_adjustedPiece != nullptr ? CurrentPicture(*m_adjustedPiece) : nullptr;
    if (picture == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    picture->GetHotSpot(&x, &y);
    picture->SetHotSpot(x + dx, y + dy);
}

void CCirclePuzzleGame::WriteEditorFile(const Parts& parts) {
    TButtonsPlay dump;
    for (const TSpriteStates* piece : parts.pieces) {
        if (HasPicture(*piece)) {
            float x = 0.0f;
            float y = 0.0f;
            piece->state_sprites[0]->GetHotSpot(&x, &y);
            dump.array.emplace_back(FormatText("%s X Hot: %f Y Hot: %f", piece->States[0].c_str(), x, y));
        }
    }
    dump.array.emplace_back("  ");
    for (const TSpriteStates* piece : parts.pieces) {
        if (HasPicture(*piece)) {
            dump.array.emplace_back(
                FormatText("%s Need Rotate : %f", piece->States[0].c_str(), static_cast<double>(piece->current_angle)));
        }
    }
    const std::string path = EncodeUtf8(GetAppDataFolder()) + "/" + kEditorFile;
    if (SaveXmlFile(path.c_str(), kSaveRoot, dump)) {
        g_hge->System_Log("Circle puzzle: the hot spots are written to \"%s\"", path.c_str());
    }
}
