// outputs_page.h - OutputsPage, the page "Wyjścia" (wyjsciapage): the output tree, the grid of the
// output shown, what switches it on, its CLIP phones, its on and off notification blocks, the
// buttons of the output allocation window and of the live output view. It fills the hub's
// output-record slots. Window thread only; the record rules live in settings/io_records.
#pragma once
#include "editor/parts/io_record_page.h"

class ConfigHub;
class QListWidget;

class OutputsPage final : public IoRecordPage {
    Q_OBJECT
public:
    explicit OutputsPage(ConfigHub& hub, QWidget* parent = nullptr);

    QListWidget* sources = nullptr;   // what switches the output on
    SettingsGrid* clip_grid = nullptr;
    NotificationGrids* on_block = nullptr;
    NotificationGrids* off_block = nullptr;

    void record_to_grid(int n) override;
    void record_from_grid(int n) override;
    CellEditor cell_editor(int column, int row) override;

private:
    void build_controls();
    void build_clip_grid();
    LiveIoGrid* live_grid() const override;
    QWidget* sized_live_view() override;
};
