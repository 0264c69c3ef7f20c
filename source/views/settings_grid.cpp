// settings_grid.cpp - the shared settings grid: one delegate creates, loads, stores and paints
// every kind of cell. Window thread only.
// An editor that the user did not change stores nothing, so a loaded value outside an editor's
// range or length travels unchanged, and an empty cell stays empty.
#include "views/settings_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QToolTip>
#include <utility>

#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/text_fill.h"
#include "image/text_field.h"
#include "platform/texts.h"

// These are input rules for CellEditor::text: letters of any script and digits; digits alone; and
// four dot-separated groups of one to three digits, or nothing at all. The validator lets partial
// input through while the user types, but setModelData stores only a text that matches the rule in
// full.
const QString rule_letters_and_digits = QStringLiteral("[\\p{L}0-9]*");
const QString rule_digits = QStringLiteral("[0-9]*");
const QString rule_dotted_address = QStringLiteral("([0-9]{1,3}(\\.[0-9]{1,3}){3})?");

CellEditor CellEditor::none()
{
    CellEditor e;
    e.kind = Kind::none;
    return e;
}

// The kind is left at the struct's default. In createEditor a max_length of 0 or below sets no
// limit, and an empty rule sets no validator.
CellEditor CellEditor::text(int max_length, const QString& input_rule)
{
    CellEditor e;
    e.max_length = max_length;
    e.input_rule = input_rule;
    return e;
}

CellEditor CellEditor::spin(int minimum, int maximum, int step)
{
    CellEditor e;
    e.kind = Kind::spin;
    e.minimum = minimum;
    e.maximum = maximum;
    e.step = step;
    return e;
}

CellEditor CellEditor::list(const QStringList& items)
{
    CellEditor e;
    e.kind = Kind::list;
    e.items = items;
    return e;
}

// An editable list: the items are offered, but any text up to max_length may be typed.
CellEditor CellEditor::combo(const QStringList& items, int max_length)
{
    CellEditor e;
    e.kind = Kind::combo;
    e.items = items;
    e.max_length = max_length;
    return e;
}

// The same format both parses the cell's text into the editor and writes the chosen time back.
CellEditor CellEditor::time(const QString& format)
{
    CellEditor e;
    e.kind = Kind::time;
    e.time_format = format;
    return e;
}

namespace {

constexpr int check_role = Qt::UserRole + 1;    // bool: the cell is a check box
constexpr int button_role = Qt::UserRole + 2;   // QString: the caption of a button cell
constexpr int button_size_role = Qt::UserRole + 3;   // QSize: the button's size, if not the cell's
constexpr int picture_role = Qt::UserRole + 4;       // int: the picture of a picture cell
// This dynamic property is set on an editor once the user changes it. setModelData stores nothing
// from an editor without it.
constexpr const char* touched_property = "lumexa_touched";

// One bullet per character, so the length of a secret shows but its text does not.
QString bullets(const QString& text) { return QString(text.size(), QChar(0x2022)); }

void mark_touched(QWidget* editor) { editor->setProperty(touched_property, true); }

bool touched(const QWidget* editor) { return editor->property(touched_property).toBool(); }

// A time editor that tells when the user steps it; typing is no step.
class SteppingTimeEdit final : public QTimeEdit {
public:
    SteppingTimeEdit(QWidget* parent, std::function<void(const QTime&)> stepped)
        : QTimeEdit(parent), stepped_(std::move(stepped)) {}
    void stepBy(int steps) override
    {
        QTimeEdit::stepBy(steps);
        // This runs after the base step, so time() already holds the stepped time. Arrows, the
        // wheel and the step buttons all pass through stepBy.
        stepped_(time());
    }

private:
    std::function<void(const QTime&)> stepped_;
};

} // namespace

// The delegate tells cell kinds apart by the item roles below and by the grid's queries, which it
// asks anew on every call. It holds no state but grid_.
class SettingsGridDelegate final : public QStyledItemDelegate {
public:
    explicit SettingsGridDelegate(SettingsGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    SettingsGrid* grid_;
};

QWidget* SettingsGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    const int column = index.column();
    const int row = index.row();
    // Fixed cells, check boxes, button cells and picture cells open no editor. Check boxes and
    // buttons act through editorEvent instead.
    if (grid_->is_fixed(column, row) || grid_->is_check_box(column, row)
        || index.data(button_role).isValid() || index.data(picture_role).isValid())
        return nullptr;
    const CellEditor cell_editor = grid_->editor_for(column, row);
    QWidget* editor = nullptr;
    switch (cell_editor.kind) {
    case CellEditor::Kind::none:
        return nullptr;
    case CellEditor::Kind::text: {
        auto* line = new QLineEdit(parent);
        if (cell_editor.max_length > 0) line->setMaxLength(cell_editor.max_length);
        if (!cell_editor.input_rule.isEmpty())
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(cell_editor.input_rule), line));
        // The echo mode is chosen as the editor opens. set_reveal_passwords changes it afterwards
        // on the open editor.
        if (grid_->is_password_cell(column, row) && !grid_->passwords_revealed())
            line->setEchoMode(QLineEdit::Password);
        SettingsGrid* grid = grid_;
        // textEdited fires only for the user's own typing, never for setText, so loading a cell
        // marks nothing. With `line` as the context, the connection ends with the editor.
        connect(line, &QLineEdit::textEdited, line, [line, grid, column, row](const QString& typed) {
            mark_touched(line);
            emit grid->text_edited(column, row, typed);
        });
        editor = line;
        break;
    }
    case CellEditor::Kind::spin: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(cell_editor.minimum, cell_editor.maximum);
        spin->setSingleStep(cell_editor.step);
        connect(spin, &QSpinBox::valueChanged, spin, [spin] { mark_touched(spin); });
        // Typing is also caught through the spin box's own line edit, so a typed number counts as
        // a change even before it becomes value().
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textEdited, spin, [spin] { mark_touched(spin); });
        editor = spin;
        break;
    }
    case CellEditor::Kind::list: {
        auto* combo = new QComboBox(parent);
        combo->addItems(cell_editor.items);
        // setEditorData blocks the editor's signals while loading, so only the user's choice marks
        // the combo.
        connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { mark_touched(combo); });
        editor = combo;
        break;
    }
    case CellEditor::Kind::combo: {
        // What is typed stays as typed: no completion from the items.
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // NoInsert keeps the item list as it is: Enter does not add the typed text as an item.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->addItems(cell_editor.items);
        if (cell_editor.max_length > 0) combo->lineEdit()->setMaxLength(cell_editor.max_length);
        connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { mark_touched(combo); });
        connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo] { mark_touched(combo); });
        editor = combo;
        break;
    }
    case CellEditor::Kind::time: {
        SettingsGrid* grid = grid_;
        // Each step emits time_stepped at once, before anything is stored in the cell.
        auto* edit = new SteppingTimeEdit(parent, [grid, column, row](const QTime& time) {
            emit grid->time_stepped(column, row, time);
        });
        edit->setDisplayFormat(cell_editor.time_format);
        connect(edit, &QTimeEdit::timeChanged, edit, [edit] { mark_touched(edit); });
        editor = edit;
        break;
    }
    }
    // The editor and its cell are recorded so that set_cell, the row changes and
    // set_reveal_passwords can reach it; closeEditor clears the record. Kind none returned earlier
    // and records nothing.
    grid_->editor_opened(editor, column, row);
    return editor;
}

void SettingsGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The blocker keeps the load from firing the change signals that call mark_touched, so a
    // freshly loaded editor stays untouched.
    const QSignalBlocker blocker(editor);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // A cell that is empty or not a whole number shows the spin box's minimum. Because loading
        // does not mark the editor, closing it unchanged keeps the original text.
        spin->setValue(ok ? value : spin->minimum());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for a text that is not an item, which leaves no item chosen: with
        // items "A" and "B", a cell holding "C" shows none. An editable combo still shows "C" as
        // its text.
        combo->setCurrentIndex(combo->findText(text));
        if (combo->isEditable()) combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QTimeEdit*>(editor)) {
        const QTime time = QTime::fromString(text, edit->displayFormat());
        // A text that does not parse in the display format shows as 00:00.
        edit->setTime(time.isValid() ? time : QTime(0, 0));
    }
}

void SettingsGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const
{
    // interpretText first turns a number that was typed but not yet confirmed into value(), so it
    // is stored without the user pressing Enter.
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) spin->interpretText();
    if (!touched(editor)) return;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A text that the rule accepts only as a start, such as "192.168" for a dotted address, is
        // not stored. The status line says so, and the cell keeps its old text.
        if (line->validator() && !line->hasAcceptableInput()) {
            set_status(::text("SettingsGrid.incomplete"));
            return;
        }
        text = line->text();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        text = QString::number(spin->value());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->isEditable()) {
        text = combo->currentText();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() < 0) return;
        text = combo->currentText();
        // The choice is kept until closeEditor, which emits item_chosen once the base class has
        // closed the editor.
        grid_->chosen_ = SettingsGrid::Choice{index.column(), index.row(), combo->currentIndex()};
    } else if (auto* edit = qobject_cast<QTimeEdit*>(editor)) {
        text = edit->time().toString(edit->displayFormat());
    }
    // For a QTableWidgetItem the edit role and the display text are one value, so cell() reads
    // this back.
    model->setData(index, text, Qt::EditRole);
}

void SettingsGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Fixed cells take the palette's button colour. Colours from the query, when given, win over
    // it.
    if (grid_->is_fixed(index.column(), index.row()))
        option->backgroundBrush = option->palette.button();
    if (const std::optional<CellColours> colours = grid_->cell_colours(index.column(), index.row())) {
        option->backgroundBrush = colours->background;
        option->palette.setColor(QPalette::Text, colours->text);
        // HighlightedText is set too, so a selected cell keeps the query's text colour.
        option->palette.setColor(QPalette::HighlightedText, colours->text);
    }
    // The shown text replaces the item's own, so a password cell is painted as bullets while
    // cell() still returns the secret.
    option->text = grid_->shown_text(index.column(), index.row());
    // A picture with a text stands before it; alone it is centred by paint().
    if (const QVariant picture = index.data(picture_role); picture.isValid() && !option->text.isEmpty()) {
        // The picture's index is looked up in pictures_. An index out of range or a null picture
        // leaves the cell as text alone.
        if (const QPixmap* shown = grid_->picture_at(picture.toInt()); shown && !shown->isNull()) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = QIcon(*shown);
            option->decorationSize = shown->deviceIndependentSize().toSize();
        }
    }
}

void SettingsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QVariant caption = index.data(button_role);
    if (!caption.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant picture = index.data(picture_role);
        if (picture.isValid() && index.data(Qt::DisplayRole).toString().isEmpty()) {
            if (const QPixmap* shown = grid_->picture_at(picture.toInt()); shown && !shown->isNull()) {
                // The place is the picture's size bounded by the cell's size, then centred: a
                // 24×24 picture in a 100×20 cell is drawn into a 24×20 place in the middle.
                QRect place(QPoint(), shown->deviceIndependentSize().toSize().boundedTo(option.rect.size()));
                place.moveCenter(option.rect.center());
                painter->drawPixmap(place, *shown);
            }
        }
        return;
    }
    QStyleOptionButton button;
    // The button is inset by a pixel on each side. A size in button_size_role shrinks it to that
    // size, at most the inset rectangle, centred in the cell.
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    if (const QSize size = index.data(button_size_role).toSize(); size.isValid()) {
        QRect sized(QPoint(), size.boundedTo(button.rect.size()));
        sized.moveCenter(button.rect.center());
        button.rect = sized;
    }
    button.text = caption.toString();
    // The button is always drawn enabled and raised, whatever the item's flags say.
    button.state = option.state | QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool SettingsGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int column = index.column();
    const int row = index.row();
    const bool check = grid_->is_check_box(column, row);
    const bool button = index.data(button_role).isValid();
    // Cells that are neither check boxes nor buttons get the default handling.
    if (!check && !button) return QStyledItemDelegate::editorEvent(event, model, option, index);

    bool act = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a release inside the cell acts, so pressing and dragging out of the cell does
        // nothing.
        act = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        act = key == Qt::Key_Space || key == Qt::Key_Select;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true;   // a double click is two clicks; it opens no editor
    }
    // Presses, moves and other keys are returned unhandled to the view.
    if (!act) return false;
    if (!check)
        grid_->press_button(column, row);
    else if (!grid_->is_fixed(column, row))   // a fixed check box shows its state only
        grid_->toggle_check(column, row);
    return true;
}

bool SettingsGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (grid_->is_password_cell(index.column(), index.row())) {
        // Any tool tip on show is hidden and the event is taken, so no tool tip appears over a
        // password cell.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

SettingsGrid::SettingsGrid(int columns, int rows, QWidget* parent)
    : QTableWidget(rows, columns, parent), delegate_(new SettingsGridDelegate(this))
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) setItem(r, c, new QTableWidgetItem);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing on a selected cell open its editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);   // Tab leaves the grid; the arrows move between cells
}

bool SettingsGrid::cell_valid(int column, int row) const
{
    // Arguments here run column first, the reverse of QTableWidget::item(row, column).
    return column >= 0 && row >= 0 && column < columnCount() && row < rowCount();
}

QTableWidgetItem* SettingsGrid::item_at(int column, int row) const
{
    return cell_valid(column, row) ? item(row, column) : nullptr;
}

void SettingsGrid::set_fixed(int columns, int rows)
{
    fixed_columns_ = columns;
    fixed_rows_ = rows;
    viewport()->update();
}

void SettingsGrid::set_fixed_query(CellQuery query) { fixed_query_ = std::move(query); }

bool SettingsGrid::is_fixed(int column, int row) const
{
    // The first fixed_columns_ columns and the first fixed_rows_ rows are fixed, and so is any
    // cell the query names. With set_fixed(1, 1), all of column 0 and all of row 0 are fixed.
    return column < fixed_columns_ || row < fixed_rows_ || (fixed_query_ && fixed_query_(column, row));
}

void SettingsGrid::set_editor_query(EditorQuery query) { editor_query_ = std::move(query); }

CellEditor SettingsGrid::editor_for(int column, int row) const
{
    // Without a query, every cell edits as CellEditor::text() with its default arguments.
    return editor_query_ ? editor_query_(column, row) : CellEditor::text();
}

void SettingsGrid::set_colour_query(ColourQuery query)
{
    colour_query_ = std::move(query);
    viewport()->update();
}

std::optional<CellColours> SettingsGrid::cell_colours(int column, int row) const
{
    return colour_query_ ? colour_query_(column, row) : std::nullopt;
}

void SettingsGrid::set_password_query(CellQuery query)
{
    password_query_ = std::move(query);
    viewport()->update();
}

bool SettingsGrid::is_password_cell(int column, int row) const
{
    return password_query_ && password_query_(column, row);
}

void SettingsGrid::set_reveal_passwords(bool reveal)
{
    reveal_ = reveal;
    // Only an open line edit on a password cell has its echo mode changed on the spot. Every other
    // cell follows on the viewport repaint.
    if (auto* line = qobject_cast<QLineEdit*>(open_editor_.data());
        line && is_password_cell(open_column_, open_row_))
        line->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
    viewport()->update();
}

QString SettingsGrid::cell(int column, int row) const
{
    const QTableWidgetItem* it = item_at(column, row);
    return it ? it->text() : QString();
}

QString SettingsGrid::shown_text(int column, int row) const
{
    const QString text = cell(column, row);
    return is_password_cell(column, row) && !reveal_ ? bullets(text) : text;
}

void SettingsGrid::set_cell(int column, int row, const QString& text)
{
    QTableWidgetItem* it = item_at(column, row);
    if (!it) return;
    if (open_editor_ && open_column_ == column && open_row_ == row)
        closeEditor(open_editor_, QAbstractItemDelegate::NoHint);   // its late commit would win
    // Clearing the picture role turns the cell back into a plain text cell.
    it->setData(picture_role, QVariant());
    it->setText(text);
}

void SettingsGrid::set_pictures(const QList<QPixmap>& pictures)
{
    pictures_ = pictures;
    viewport()->update();
}

void SettingsGrid::set_picture(int column, int row, int index, const QString& text)
{
    QTableWidgetItem* it = item_at(column, row);
    if (!it) return;
    if (open_editor_ && open_column_ == column && open_row_ == row)
        closeEditor(open_editor_, QAbstractItemDelegate::NoHint);
    // With an empty text, paint() centres the picture in the cell. With a text, initStyleOption
    // puts the picture before it.
    it->setText(text);
    it->setData(picture_role, index);
}

std::optional<int> SettingsGrid::picture(int column, int row) const
{
    const QTableWidgetItem* it = item_at(column, row);
    if (!it) return std::nullopt;
    const QVariant picture = it->data(picture_role);
    if (!picture.isValid()) return std::nullopt;
    return picture.toInt();
}

const QPixmap* SettingsGrid::picture_at(int index) const
{
    // An index out of range gives nullptr, and both paint paths then skip the picture.
    return index >= 0 && index < pictures_.size() ? &pictures_[index] : nullptr;
}

std::optional<int> SettingsGrid::list_index(int column, int row) const
{
    const CellEditor cell_editor = editor_for(column, row);
    if (cell_editor.kind != CellEditor::Kind::list) return std::nullopt;
    // Only list cells have an index: the position of the cell's text among the editor's items.
    // With items "Off" and "On", a cell holding "On" gives 1, and a text that is not an item gives
    // nullopt.
    const int i = static_cast<int>(cell_editor.items.indexOf(cell(column, row)));
    if (i < 0) return std::nullopt;
    return i;
}

void SettingsGrid::set_check_box(int column, int row, bool on)
{
    QTableWidgetItem* it = item_at(column, row);
    if (!it) return;
    if (open_editor_ && open_column_ == column && open_row_ == row)
        closeEditor(open_editor_, QAbstractItemDelegate::NoHint);
    it->setData(check_role, true);
    // Removing the editable flag stops the text editor from opening. The user-checkable flag lets
    // the item show its check state.
    it->setFlags((it->flags() & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable);
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool SettingsGrid::is_check_box(int column, int row) const
{
    const QTableWidgetItem* it = item_at(column, row);
    return it && it->data(check_role).toBool();
}

bool SettingsGrid::checked(int column, int row) const
{
    return is_check_box(column, row) && item_at(column, row)->checkState() == Qt::Checked;
}

void SettingsGrid::toggle_check(int column, int row)
{
    QTableWidgetItem* it = item_at(column, row);
    const bool on = it->checkState() != Qt::Checked;
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // check_toggled carries the new state. editorEvent calls this only for check boxes that are
    // not fixed.
    emit check_toggled(column, row, on);
}

void SettingsGrid::set_button_cell(int column, int row, const QString& caption, QSize size)
{
    QTableWidgetItem* it = item_at(column, row);
    if (!it) return;
    it->setData(button_role, caption);
    // An invalid size clears the role, so the button fills the cell less its one-pixel inset.
    it->setData(button_size_role, size.isValid() ? QVariant(size) : QVariant());
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
}

void SettingsGrid::set_button_action(ButtonAction action) { button_action_ = std::move(action); }

void SettingsGrid::press_button(int column, int row)
{
    // With no action set, a press does nothing.
    if (button_action_) button_action_(column, row);
}

void SettingsGrid::fill_row(int row)
{
    // Only empty places get an item, so existing items and their roles are kept.
    for (int c = 0; c < columnCount(); ++c)
        if (!item(row, c)) setItem(row, c, new QTableWidgetItem);
}

void SettingsGrid::close_open_editor()
{
    if (open_editor_) closeEditor(open_editor_, QAbstractItemDelegate::NoHint);
}

void SettingsGrid::set_row_count(int rows)
{
    // open_row_ is -1 while no editor is open, so this closes only an editor whose row is about to
    // go, dropping its unsaved edit.
    if (open_row_ >= rows) close_open_editor();
    const int before = rowCount();
    setRowCount(rows);
    for (int r = before; r < rows; ++r) fill_row(r);
}

void SettingsGrid::insert_row(int row)
{
    if (row < 0 || row > rowCount()) return;
    // An editor at or below the new row would move to another row, so it is closed first.
    if (open_row_ >= row) close_open_editor();
    insertRow(row);
    fill_row(row);
}

void SettingsGrid::remove_row(int row)
{
    // Checking column 0 tests the row's range.
    if (!cell_valid(0, row)) return;
    if (open_row_ >= row) close_open_editor();
    removeRow(row);
}

void SettingsGrid::editor_opened(QWidget* editor, int column, int row)
{
    open_editor_ = editor;
    open_column_ = column;
    open_row_ = row;
}

void SettingsGrid::end_editing()
{
    if (!open_editor_) return;
    QWidget* editor = open_editor_;
    // commitData runs setModelData, so an untouched editor still stores nothing, and one whose
    // text fails its rule stores nothing either.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SettingsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    int column = -1;
    int row = -1;
    if (editor == open_editor_) {
        // The record is cleared before the base close runs, so this works whether the grid or Qt
        // itself ends the edit.
        column = std::exchange(open_column_, -1);
        row = std::exchange(open_row_, -1);
        open_editor_ = nullptr;
    }
    QTableWidget::closeEditor(editor, hint);
    // item_chosen is emitted after the editor is gone. editing_closed follows, only for the editor
    // that editor_opened recorded.
    if (const std::optional<Choice> choice = std::exchange(chosen_, std::nullopt))
        emit item_chosen(choice->column, choice->row, choice->index);
    if (row >= 0) emit editing_closed(column, row);
}

void SettingsGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (event->matches(QKeySequence::Copy) && current.isValid()
        && is_password_cell(current.column(), current.row())) {
        event->accept();   // a secret never reaches the clipboard
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void grid_cell_to_field(int row, int column, const SettingsGrid& grid, char* field, std::size_t n)
{
    // The cell's text is written into the n bytes of `field` by text_to_field. Note the argument
    // order: row first here, column first in cell().
    text_to_field(grid.cell(column, row).toStdString(), field, n);
}

QString field_qstring(const char* field, std::size_t n)
{
    return QString::fromStdString(field_text(std::span<const char>(field, n)));
}

namespace {

// Names the row by its caption in column 0, never by the text that is no number.
void report_not_a_number(int row, const SettingsGrid& grid)
{
    // Column 0's text names the row only when that cell is fixed. Otherwise the row number does:
    // row 3 with no caption reports "3".
    QString caption = grid.is_fixed(0, row) ? grid.cell(0, row).trimmed() : QString();
    if (caption.isEmpty()) caption = QString::number(row);
    set_status(fill_text(text("SettingsGrid.not_a_number"), {caption.toStdString()}));
}

} // namespace

std::int64_t grid_cell_integer(int row, int column, const SettingsGrid& grid, NumberRange range,
                               std::int64_t current)
{
    // A text that is no number, or lies outside `range` as cell_number judges it, is reported, and
    // the current value is kept.
    if (const auto value = cell_number(grid.cell(column, row).toStdString(), range)) return *value;
    report_not_a_number(row, grid);
    return current;
}

std::optional<std::int64_t> grid_cell_number(int row, int column, const SettingsGrid& grid, NumberRange range)
{
    const std::string cell = grid.cell(column, row).toStdString();
    // A blank cell gives nullopt without a report. A cell that is not blank but cannot be read
    // gives nullopt with one.
    if (cell_blank(cell)) return std::nullopt;
    const std::optional<std::int64_t> value = cell_number(cell, range);
    if (!value) report_not_a_number(row, grid);
    return value;
}
