// inputs_page.h - InputsPage, the page "Wejścia" (wejsciapage): the input tree, the grid of the
// input shown with its violation and restore notification blocks, the clipboard of one input,
// the buttons of the input allocation window and of the live input view. It fills the hub's
// input-record slots. Window thread only; the record rules live in settings/io_records.
#pragma once
#include "editor/parts/io_record_page.h"

class ConfigHub;

class InputsPage final : public IoRecordPage {
    Q_OBJECT
public:
    explicit InputsPage(ConfigHub& hub, QWidget* parent = nullptr);

    QPushButton* copy_button = nullptr;
    QPushButton* paste_button = nullptr;
    NotificationGrids* violation_block = nullptr;
    NotificationGrids* restore_block = nullptr;

    void record_to_grid(int n) override;
    void record_from_grid(int n) override;
    CellEditor cell_editor(int column, int row) override;
    // The shown input stored and copied with its blocks; pasted into the grid, its name and row
    // 18's check kept.
    void copy();
    void paste();

private:
    void build_controls();
    void set_info_row(bool shown, bool checked);
    void list_item_chosen(int row, int index);
    LiveIoGrid* live_grid() const override;
    QWidget* sized_live_view() override;
};
