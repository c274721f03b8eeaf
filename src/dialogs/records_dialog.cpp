/*
 * Draws the score table by using five child controls as a stencil. Load finds the controls, Show
 * rebuilds the rows, and Render moves, fills and draws the controls again for each visible row.
 * The rows point at profiles inside the profile manager, so they hold only while those profiles
 * stay in place.
 */
#include "dialogs/records_dialog.h"

#include <algorithm>
#include <string>

#include "core/engine/number_format.h"
#include "core/text.h"
#include "dialogs/control_text.h"
#include "gui/gui_layer.h"
#include "scenes/profile_manager.h"

namespace {

constexpr const char* kColumnNames[] = {"num", "name", "rank", "score", "left_time"};
// Where the rows stand; the template controls stand at the first.
constexpr float kRowHeights[kDrawnRecordRows] = {122, 153, 183, 213, 244, 276, 306, 337, 370, 402};

}  // namespace

bool CRecordsDialog::Load() {
    CXDialog::Load();
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i] = FindChild(kColumnNames[i]);
    }
    return true;
}

void CRecordsDialog::Show() {
    CXDialog::Show();
    records = BuildRecordRows(g_profileManager);
}

// Follows the dialog's scale-in effect about its centre.
hgeVector CRecordsDialog::RowOrigin() {
    // At scale 0.5 a frame 400 wide starts 100 to the right of pos.x.
    hgeVector origin{pos.x + (1.0f - scale) * static_cast<float>(frame_rect.w) / 2.0f,
                     pos.y + (1.0f - scale) * static_cast<float>(frame_rect.h) / 2.0f};
    if (const CGuiLayer* children = ChildLayer()) {
        origin = origin + children->offset;
    }
    return origin;
}

void CRecordsDialog::RenderRow(const RecordRow& row, const hgeVector& origin, float shift) {
    std::string rankUtf8;
    AnsiToUtf8(row.profile->rankTitle, rankUtf8);
    std::wstring rank;
    ToWide(rankUtf8, rank);
    const std::wstring texts[] = {row.place, row.profile->name, rank, row.score, FormatTime(row.time)};
    for (size_t i = 0; i < columns.size(); ++i) {
        CBaseGui& column = *columns[i];
        const hgeVector own = column.pos;
        // shift is the distance from the first row: 153 - 122 = 31 for the second.
        column.SetPos(origin.x + scale * own.x, origin.y + scale * (own.y + shift));
        SetControlText(&column, texts[i]);
        column.Render();
        // The next row reads its own position from here; unrestored, the shifts would add up.
        column.SetPosV(own);
    }
}

void CRecordsDialog::Render() {
    CXDialog::Render();
    // RenderRow dereferences all five controls.
    if (std::any_of(columns.begin(), columns.end(),
                    [](const CBaseGui* column) { return column == nullptr; })) {
        return;
    }
    const hgeVector origin = RowOrigin();
    const int count = static_cast<int>(records.size());
    // With 12 records i starts at 2 while k starts at 0, so k stays within kRowHeights.
    for (int i = FirstDrawnRecordRow(count), k = 0; i < count; ++i, ++k) {
        RenderRow(records[i], origin, kRowHeights[k] - kRowHeights[0]);
    }
}
