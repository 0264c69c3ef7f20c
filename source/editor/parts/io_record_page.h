// io_record_page.h - IoRecordPage, what the pages "Wejścia" and "Wyjścia" are alike: a tree of the
// records in use with step buttons above it, the bold caption of the record shown, the
// two-column grid of that record with its place row, two notification blocks, and the buttons of
// the allocation window and of the live view. A page fills the grid from its records and back;
// moving between records, the tree, the caption, the rename as the name is typed and the live
// view's rows are served here. Window thread only.
#pragma once
#include <QWidget>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <string>

#include "editor/parts/notification_grids.h"
#include "views/settings_grid.h"

class AllocationWindow;
class ConfigHub;
enum class ShowSlot;
enum class StoreSlot;
class LiveIoGrid;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class IoRecordPage : public QWidget {
    Q_OBJECT
public:
    // What one page's records are.
    struct Records {
        const char* page;           // the page's object name
        int* current;               // the record shown
        const int* count;           // the records in use
        int record_count;           // the records there are
        int name_row;
        int place_row;
        char place_letter;          // of the place text: 'I' or 'O'
        Qt::GlobalColor place_colour;
        bool live_view_numbers;     // the live view's rows get their numbers here
        std::array<std::pair<int, const QStringList*>, 2> list_rows;   // rows that show a list's item
        std::string (*display_name)(int n);
        std::string (*stored_name)(int n);
        void (*fill_allocation_rows)();
        AllocationWindow* (*allocation_window)();
    };

    QPushButton* allocation_button = nullptr;
    QTreeWidget* tree = nullptr;
    QPushButton* previous_button = nullptr;
    QPushButton* next_button = nullptr;
    QLabel* caption = nullptr;
    QPushButton* live_view_button = nullptr;
    SettingsGrid* grid = nullptr;

    // Record n into the grid and its blocks, and back.
    virtual void record_to_grid(int n) = 0;
    virtual void record_from_grid(int n) = 0;
    // The shown record stored, then record n shown.
    void select(int n);
    // Stores the shown record first when store_first, then lists records 1..count in the tree,
    // selects the first node and makes record 0 current and shown.
    void rebuild_tree(int count, bool store_first);
    // The grid's queries: the place row is neither edited nor clicked, and shows in its colours.
    virtual CellEditor cell_editor(int column, int row) = 0;
    bool can_edit_cell(int column, int row) const;
    bool can_click_cell(int column, int row) const;
    std::optional<CellColours> cell_colours(int column, int row) const;
    // List cells show the active language's item: a language change rewrites them.
    void relabel_lists();

protected:
    // Fills the hub's show and store slots of the record shown.
    IoRecordPage(const Records& records, ConfigHub& hub, ShowSlot show, StoreSlot store, QWidget* parent);

    // The allocation window's button, the tree, its step buttons and the caption, in this order.
    void build_tree_and_caption(const char* allocation, const char* tree_name, const char* previous,
                                const char* next, const char* caption_name);
    QPushButton* add_button(const char* name);
    // The live view's button; it opens the view with a row per record in use.
    void build_live_view_button(const char* name);
    // The record grid, its queries bound to this page.
    void build_grid(const char* name, int rows);
    // A notification block in its group; a text-grid check of row 3 shows or hides its sequence.
    NotificationGrids* build_block(const char* group, const NotificationGridNames& names);
    // The name row's cell (unless nullopt) and the two list rows' cells ("????" for no item).
    void show_name_and_lists(const std::optional<std::string>& name, std::optional<int> first, std::optional<int> second);
    // The tree column at the left and `right` beside it, the two blocks one above the other
    // (so the page keeps to the width of a small screen) at the end of `right`.
    void place_columns(QBoxLayout* right);

    // The live view's grid, nullptr while the view is not made.
    virtual LiveIoGrid* live_grid() const = 0;
    // The live view sized to the records in use, nullptr while it is not made.
    virtual QWidget* sized_live_view() = 0;

    static constexpr int value_column = 1;
    const Records records_;

private:
    void show_heading(int n);
    void add_node(int n);
    void show_chosen_node(QTreeWidgetItem* current);
    void step_to(int n);
    void show_typed_name(const QString& name);
    void open_live_view();
    void open_allocation_window();

    QGroupBox* block_boxes_[2] = {};
    NotificationGrids* blocks_[2] = {};
};
