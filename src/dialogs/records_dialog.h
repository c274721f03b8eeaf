// The table of records of the main menu ("records"): one row per player, ordered by score.
// The rows are no controls of their own: one row of five template controls is drawn at
// each row's height.
#pragma once

#include <array>
#include <vector>

#include "dialogs/records_table.h"
#include "gui/dialog.h"

class CRecordsDialog : public CXDialog {
public:
    void Render() override;
    bool Load() override;
    void Show() override;

    // "num", "name", "rank", "score", "left_time".
    std::array<CBaseGui*, 5> columns{};
    std::vector<RecordRow> records;

private:
    [[nodiscard]] hgeVector RowOrigin();
    void RenderRow(const RecordRow& row, const hgeVector& origin, float shift);
};
