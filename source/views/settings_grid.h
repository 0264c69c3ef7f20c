// settings_grid.h - the one grid class of every settings page, and the helpers that store its
// cells into section fields. Window thread only.
//
// For page authors:
// - Cells are addressed (column, row), column first. The leading fixed columns and rows (captions,
//   headings) are grey and never edited; set_fixed_query adds further fixed cells.
// - The editor of a cell is asked from the editor query each time editing starts, so a query
//   may depend on other controls (a protocol chosen elsewhere decides how a cell is edited).
// - Check-box cells and button cells are made by set_check_box and set_button_cell; password
//   cells are answered by the password query and are painted as bullets.
// - Picture cells show one of the grid's pictures (set_pictures), centred or before a text, and
//   are never edited; set_cell makes a picture cell a text cell again.
// - A check box in a fixed cell shows its state and is not toggled by the user.
// - A store routine calls end_editing() before it reads the grid. A show routine may write cells
//   at any time: writing a cell closes an editor open on it without committing it.
#pragma once
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <QTime>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "settings/cell_number.h"

// A cell's own colours, answered by the colour query; other cells use the grid's palette.
struct CellColours {
    QColor text;
    QColor background;
};

// How one cell is edited; made by the static functions.
struct CellEditor {
    enum class Kind { none, text, spin, list, combo, time };
    Kind kind = Kind::text;
    int max_length = 0;        // text: 0 means no limit
    QString input_rule;        // text: a regular expression the whole text must match, or empty
    int minimum = 0;           // spin
    int maximum = 0;
    int step = 1;
    QStringList items;         // list: the cell shows the item, list_index gives its index;
                               // combo: an item chosen or any text typed (max_length: 0 no limit)
    QString time_format;       // time: the format of the cell text, such as "HH:mm"

    static CellEditor none();
    static CellEditor text(int max_length = 0, const QString& input_rule = {});
    static CellEditor spin(int minimum, int maximum, int step = 1);
    static CellEditor list(const QStringList& items);
    static CellEditor combo(const QStringList& items, int max_length = 0);
    static CellEditor time(const QString& format);
};

// Input rules for text cells.
extern const QString rule_letters_and_digits;    // letters and digits, no blanks
extern const QString rule_digits;                // decimal digits only
extern const QString rule_dotted_address;        // four dot-separated groups of 1-3 digits, or empty

class SettingsGridDelegate;

class SettingsGrid : public QTableWidget {
    Q_OBJECT
public:
    using EditorQuery = std::function<CellEditor(int column, int row)>;
    using CellQuery = std::function<bool(int column, int row)>;
    using ButtonAction = std::function<void(int column, int row)>;
    using ColourQuery = std::function<std::optional<CellColours>(int column, int row)>;

    SettingsGrid(int columns, int rows, QWidget* parent = nullptr);

    void set_fixed(int columns, int rows);          // leading caption columns and heading rows
    void set_fixed_query(CellQuery query);          // further fixed cells
    bool is_fixed(int column, int row) const;

    void set_editor_query(EditorQuery query);       // without one every free cell is plain text
    void set_colour_query(ColourQuery query);
    std::optional<CellColours> cell_colours(int column, int row) const;

    void set_password_query(CellQuery query);
    bool is_password_cell(int column, int row) const;
    void set_reveal_passwords(bool reveal);         // password cells shown in the clear while set
    bool passwords_revealed() const { return reveal_; }

    QString cell(int column, int row) const;
    QString shown_text(int column, int row) const;   // as painted: bullets for a hidden secret
    void set_cell(int column, int row, const QString& text);
    std::optional<int> list_index(int column, int row) const;   // the item chosen in a list cell

    // The pictures that picture cells show by index.
    void set_pictures(const QList<QPixmap>& pictures);
    // Makes the cell show picture `index`, centred, or before `text` when one is given; an index
    // outside the pictures shows none.
    void set_picture(int column, int row, int index, const QString& text = {});
    std::optional<int> picture(int column, int row) const;      // none for a cell without one
    const QPixmap* picture_at(int index) const;                 // nullptr outside the pictures

    void set_check_box(int column, int row, bool checked);       // makes the cell a check box
    bool is_check_box(int column, int row) const;
    bool checked(int column, int row) const;                     // false for other cells
    // A button of `size` (width x height) centred in its cell, cut to the cell; empty: the cell.
    void set_button_cell(int column, int row, const QString& caption, QSize size = {});
    void set_button_action(ButtonAction action);

    // Row counts and rows that keep every cell addressable: new rows get empty cells, and the
    // rows that move keep their texts, check boxes and buttons. An editor open on a removed or
    // moved row is closed without committing.
    void set_row_count(int rows);
    void insert_row(int row);
    void remove_row(int row);

    // Commits an open editor into its cell and closes it.
    void end_editing();
    bool editing() const { return open_editor_ != nullptr; }

signals:
    void check_toggled(int column, int row, bool checked);       // by the user only
    // The user's choice in a list editor, once it is in the cell and the editor is closed; a
    // show routine's writes never raise it.
    void item_chosen(int column, int row, int index);
    // Every change the user types into an open text editor, before it reaches the cell.
    void text_edited(int column, int row, const QString& text);
    // The user stepped an open time editor (its arrows, Up or Down, the wheel); `time` is the new one.
    void time_stepped(int column, int row, const QTime& time);
    // An editor of the cell was closed, committed or not; the cell holds what it kept.
    void editing_closed(int column, int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class SettingsGridDelegate;
    QTableWidgetItem* item_at(int column, int row) const;
    CellEditor editor_for(int column, int row) const;
    void editor_opened(QWidget* editor, int column, int row);
    void toggle_check(int column, int row);
    void press_button(int column, int row);
    void fill_row(int row);
    void close_open_editor();
    bool cell_valid(int column, int row) const;

    SettingsGridDelegate* delegate_;
    int fixed_columns_ = 0;
    int fixed_rows_ = 0;
    CellQuery fixed_query_;
    EditorQuery editor_query_;
    CellQuery password_query_;
    ColourQuery colour_query_;
    QList<QPixmap> pictures_;
    struct Choice {
        int column, row, index;
    };
    std::optional<Choice> chosen_;   // committed by the open list editor, raised when it closes
    ButtonAction button_action_;
    bool reveal_ = false;
    QPointer<QWidget> open_editor_;
    int open_column_ = -1;
    int open_row_ = -1;
};

// Stores the text of cell (column, row) into a fixed text field of n characters and a NUL
// (text_to_field: converted to the code page, cut to n).
void grid_cell_to_field(int row, int column, const SettingsGrid& grid, char* field, std::size_t n);

// A fixed text field as a binder shows it: up to its first NUL, never more than n bytes.
QString field_qstring(const char* field, std::size_t n);

// The number of cell (column, row) for a field holding `current`, by cell_number: clamped to the
// range, an empty cell 0 (clamped). A text that is no number keeps `current` and the status line
// names the row by its caption in column 0, never its text.
std::int64_t grid_cell_integer(int row, int column, const SettingsGrid& grid, NumberRange range,
                               std::int64_t current);

// The same for an integer field of type Field, in the range of its type.
template <class Field>
Field grid_cell_field(int row, int column, const SettingsGrid& grid, Field current)
{
    return static_cast<Field>(grid_cell_integer(row, column, grid, NumberRange::of<Field>(), current));
}

// The same for a field that an empty cell leaves alone: nullopt for an empty cell and for a text
// that is no number (whose row the status line names).
std::optional<std::int64_t> grid_cell_number(int row, int column, const SettingsGrid& grid, NumberRange range);
