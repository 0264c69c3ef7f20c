// settings_grid_test.cpp - the shared settings grid: editors opened and typed into as a user
// does, untouched editors, check-box, password and button cells, and the integer of a cell.
#include "views/settings_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <cstring>
#include <gtest/gtest.h>

#include "support/configuration_state.h"
#include "support/recording_reporter.h"

namespace {

// A two-column grid: captions in column 0, values in column 1, rows 0..4.
struct GridFixture {
    SettingsGrid grid{2, 5};
    // The editor query reads this field each time editing starts, so a test can assign another
    // editor between two openings of the same cell and get a different editor kind.
    CellEditor value_editor = CellEditor::text();

    GridFixture()
    {
        // Leaves column 0 fixed, as FixedCellsOpenNoEditor expects of the caption cell (0, 2), so
        // the captions written below cannot be edited.
        grid.set_fixed(1, 0);
        for (int row = 0; row < 5; ++row) grid.set_cell(0, row, QString("Row %1").arg(row));
        // The query ignores its cell and captures this, so every editable cell gets whatever
        // value_editor holds at the moment editing starts.
        grid.set_editor_query([this](int, int) { return value_editor; });
        // The grid must be shown: key clicks, visualRect, grabs and the visible-editor search in
        // current_editor all need real geometry.
        grid.resize(400, 300);
        grid.show();
    }

    // Opens the editor of a cell the way the keyboard does (F2) and returns it.
    template <typename Editor> Editor* open(int column, int row)
    {
        // setCurrentCell takes (row, column) in Qt's order while open, cell and set_cell take
        // (column, row); the swap here is needed.
        grid.setCurrentCell(row, column);
        QTest::keyClick(&grid, Qt::Key_F2);
        return current_editor<Editor>();
    }

    template <typename Editor> Editor* current_editor()
    {
        // Editors closed earlier are deleted later; delivering those deletions first leaves only
        // live editors among the viewport's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only direct, visible children count: a spin box or combo holds a line edit of its own,
        // and searching deeper would let open<QLineEdit> return that inner one instead of nullptr.
        for (Editor* e : grid.viewport()->findChildren<Editor*>(QString(), Qt::FindDirectChildrenOnly))
            if (e->isVisible()) return e;
        return nullptr;
    }
};

// Enter commits through a queued call of the delegate, which processing the events delivers.
void type_and_enter(QWidget* editor, const QString& keys)
{
    // Keys go to the editor widget itself; for an editable combo the caller passes its line edit.
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

TEST(SettingsGrid, TextEditorKeepsLengthAndInputRule)
{
    struct Case { const char* name; CellEditor editor; QString typed; QString stored; };
    const Case cases[] = {
        {"length limit cuts what is typed", CellEditor::text(4), "abcdef", "abcd"},
        {"letters and digits only", CellEditor::text(16, rule_letters_and_digits), "a b-c1", "abc1"},
        {"no limit", CellEditor::text(), "free text 1", "free text 1"},
        {"dotted address complete", CellEditor::text(15, rule_dotted_address), "192.168.1.20", "192.168.1.20"},
        {"dotted address refuses blanks and letters", CellEditor::text(15, rule_dotted_address),
         "10. 0.0x.1", "10.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so no edit or open editor carries over between cases.
        GridFixture f;
        f.value_editor = c.editor;
        auto* line = f.open<QLineEdit>(1, 2);
        ASSERT_NE(line, nullptr);
        type_and_enter(line, c.typed);
        EXPECT_EQ(f.grid.cell(1, 2), c.stored);
        // Enter both stored the text and closed the editor.
        EXPECT_FALSE(f.grid.editing());
    }
}

TEST(SettingsGrid, IncompleteAddressLeavesCellAndSaysSo)
{
    RecordingReporter reporter;
    GridFixture f;
    f.value_editor = CellEditor::text(15, rule_dotted_address);
    f.grid.set_cell(1, 3, "10.0.0.1");
    auto* line = f.open<QLineEdit>(1, 3);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    type_and_enter(line, "192.168");
    EXPECT_TRUE(f.grid.editing());   // Enter does not take an incomplete address
    // Ending the edit does not store the refused address: the old value stays and a status is
    // expected to have been reported.
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 3), "10.0.0.1");
    EXPECT_FALSE(reporter.statuses().empty());
}

TEST(SettingsGrid, UntouchedEditorStoresNothing)
{
    struct Case { const char* name; CellEditor editor; QString shown; };
    // Opening and closing an editor without typing keeps the shown text even where the editor
    // could not hold it: "900" is not clamped to the maximum 600, and "ABCDEFG" is not cut to 4
    // characters.
    const Case cases[] = {
        {"empty spin cell stays empty", CellEditor::spin(0, 65535), ""},
        {"number above the range is kept", CellEditor::spin(15, 600, 10), "900"},
        {"text longer than the editor admits is kept", CellEditor::text(4), "ABCDEFG"},
        {"text against the rule is kept", CellEditor::text(8, rule_digits), "12a4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        f.value_editor = c.editor;
        f.grid.set_cell(1, 1, c.shown);
        // Row 1, column 1: the order does not matter for this cell.
        f.grid.setCurrentCell(1, 1);
        QTest::keyClick(&f.grid, Qt::Key_F2);
        ASSERT_TRUE(f.grid.editing());
        f.grid.end_editing();
        EXPECT_FALSE(f.grid.editing());
        EXPECT_EQ(f.grid.cell(1, 1), c.shown);
    }
}

TEST(SettingsGrid, SpinEditorKeepsItsRangeAndStep)
{
    struct Case { const char* name; QString shown; QString typed; int ups; QString stored; };
    // The spin editor runs from 15 to 600 in steps of 10: "60" plus one step gives "70", "590"
    // plus three steps stops at "600", "3" is below the minimum so "60" stays, and of "6000" the
    // last digit is refused, leaving "600".
    const Case cases[] = {
        {"typed into an empty cell", "", "587", 0, "587"},
        {"a step up", "60", "", 1, "70"},
        {"steps stop at the maximum", "590", "", 3, "600"},
        {"a number below the minimum is not taken", "60", "3", 0, "60"},
        {"a number beyond the maximum cannot be typed", "60", "6000", 0, "600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        f.value_editor = CellEditor::spin(15, 600, 10);
        f.grid.set_cell(1, 4, c.shown);
        auto* spin = f.open<QSpinBox>(1, 4);
        ASSERT_NE(spin, nullptr);
        // selectAll first, so the typed digits replace the shown number instead of being added to
        // it.
        if (!c.typed.isEmpty()) {
            spin->selectAll();
            QTest::keyClicks(spin, c.typed);
        }
        for (int i = 0; i < c.ups; ++i) QTest::keyClick(spin, Qt::Key_Up);
        f.grid.end_editing();   // a store reads the typed text, not only a committed value
        EXPECT_EQ(f.grid.cell(1, 4), c.stored);
    }
}

TEST(SettingsGrid, ListCellShowsItemAndGivesIndex)
{
    GridFixture f;
    // A list cell stores the chosen item's text; list_index gives that item's position, and
    // nullopt once the cell holds a text no item has.
    f.value_editor = CellEditor::list({"jeden", "dwa", "trzy"});
    auto* combo = f.open<QComboBox>(1, 0);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(2);
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 0), "trzy");
    EXPECT_EQ(f.grid.list_index(1, 0), 2);
    f.grid.set_cell(1, 0, "cztery");
    EXPECT_EQ(f.grid.list_index(1, 0), std::nullopt);
}

TEST(SettingsGrid, EditableComboTakesAnItemOrTheTypedTextAsItStands)
{
    GridFixture f;
    // Editable combo with items and a length of 6: a text no item holds is shown as it is, and
    // typed text is not completed to an item.
    f.value_editor = CellEditor::combo({"----", "I1", "I12"}, 6);
    std::vector<int> closed;
    // Records the row of each editing_closed; the two edits of row 2 below must give {2, 2}.
    QObject::connect(&f.grid, &SettingsGrid::editing_closed, [&](int, int row) { closed.push_back(row); });
    f.grid.set_cell(1, 2, "own");
    auto* combo = f.open<QComboBox>(1, 2);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "own");   // a text no item holds is shown as it is
    combo->lineEdit()->selectAll();
    // "I1234567" is cut to the combo's length of 6, giving "I12345", and is not completed to the
    // item "I12".
    type_and_enter(combo->lineEdit(), "I1234567");   // no completion, cut to the length
    EXPECT_EQ(f.grid.cell(1, 2), "I12345");
    combo = f.open<QComboBox>(1, 2);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(2);
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 2), "I12");
    EXPECT_EQ(f.grid.list_index(1, 2), std::nullopt);   // only a list cell names its index
    EXPECT_EQ(closed, (std::vector<int>{2, 2}));
}

TEST(SettingsGrid, PictureCellShowsItsPictureAndOpensNoEditor)
{
    GridFixture f;
    QPixmap red(8, 8);
    red.fill(Qt::red);
    // Index 0 is a null pixmap and index 1 the red one, so a red centre proves picture 1 was
    // painted.
    f.grid.set_pictures({QPixmap(), red});
    f.grid.set_picture(1, 1, 1);
    f.grid.set_picture(1, 3, 5);   // beyond the list: nothing drawn
    EXPECT_EQ(f.grid.picture(1, 1), 1);
    // A cell never given a picture reports nullopt; picture_at gives nullptr for an index past the
    // list.
    EXPECT_EQ(f.grid.picture(1, 2), std::nullopt);
    EXPECT_EQ(f.grid.picture_at(5), nullptr);
    f.grid.setCurrentCell(1, 1);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    EXPECT_FALSE(f.grid.editing());
    const QImage shown = f.grid.viewport()->grab().toImage();
    const QPoint centre = f.grid.visualRect(f.grid.model()->index(1, 1)).center();
    EXPECT_EQ(shown.pixelColor(centre), QColor(Qt::red));
}

TEST(SettingsGrid, EditorIsAskedEachTimeEditingStarts)
{
    GridFixture f;
    f.value_editor = CellEditor::text(4);
    // Each opening asks the query again: a line edit for text, then a spin box for spin, then no
    // editor at all for none.
    ASSERT_NE(f.open<QLineEdit>(1, 1), nullptr);
    f.grid.end_editing();
    f.value_editor = CellEditor::spin(0, 65535);
    EXPECT_NE(f.open<QSpinBox>(1, 1), nullptr);
    f.grid.end_editing();
    f.value_editor = CellEditor::none();
    f.grid.setCurrentCell(1, 1);
    QTest::keyClick(&f.grid, Qt::Key_F2);
    EXPECT_FALSE(f.grid.editing());
}

TEST(SettingsGrid, FixedCellsOpenNoEditor)
{
    GridFixture f;
    // The query adds cell (1, 0) to the fixed column 0, so both cases below must refuse editing.
    f.grid.set_fixed_query([](int column, int row) { return column == 1 && row == 0; });
    for (const auto& [column, row] : {std::pair{0, 2}, std::pair{1, 0}}) {
        // Labels the cases 2 and 10 in failures.
        SCOPED_TRACE(column * 10 + row);
        f.grid.setCurrentCell(row, column);
        QTest::keyClick(&f.grid, Qt::Key_F2);
        // A typed character neither opens an editor nor overwrites the caption, which still reads
        // "Row 2" afterwards.
        QTest::keyClicks(&f.grid, "x");
        EXPECT_FALSE(f.grid.editing());
        EXPECT_TRUE(f.grid.is_fixed(column, row));
    }
    EXPECT_EQ(f.grid.cell(0, 2), "Row 2");
}

TEST(SettingsGrid, WritingACellClosesItsEditorWithoutCommit)
{
    GridFixture f;
    auto* line = f.open<QLineEdit>(1, 3);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "stale");
    // Writing a cell that is being edited closes its editor without committing "stale", so the
    // later end_editing has nothing left to store.
    f.grid.set_cell(1, 3, "shown");
    EXPECT_FALSE(f.grid.editing());
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 3), "shown");
}

TEST(SettingsGrid, EndEditingCommitsTypedText)
{
    GridFixture f;
    auto* line = f.open<QLineEdit>(1, 2);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "typed");
    // Unlike set_cell, end_editing commits what was typed.
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 2), "typed");
    EXPECT_FALSE(f.grid.editing());
}

TEST(SettingsGrid, CheckBoxCellToggledByClickAndSpace)
{
    GridFixture f;
    f.grid.set_check_box(1, 4, false);
    std::vector<bool> toggles;
    QObject::connect(&f.grid, &SettingsGrid::check_toggled,
                     [&](int column, int row, bool on) { if (column == 1 && row == 4) toggles.push_back(on); });

    const QRect rect = f.grid.visualRect(f.grid.model()->index(4, 1));
    // A click on the cell centre and Space on the current cell each toggle once, each reported by
    // check_toggled with the new state.
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(f.grid.checked(1, 4));
    f.grid.setCurrentCell(4, 1);
    QTest::keyClick(&f.grid, Qt::Key_Space);
    EXPECT_FALSE(f.grid.checked(1, 4));
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    EXPECT_FALSE(f.grid.editing());

    // set_check_box changes the state without emitting check_toggled, so the count stays at 2.
    f.grid.set_check_box(1, 4, true);   // a binder's write is no user toggle
    EXPECT_TRUE(f.grid.checked(1, 4));
    EXPECT_EQ(toggles.size(), 2u);
}

TEST(SettingsGrid, PasswordCellIsHiddenUntilRevealed)
{
    GridFixture f;
    f.grid.set_password_query([](int column, int row) { return column == 1 && row == 2; });
    f.grid.set_cell(1, 2, "tajne1");
    f.grid.set_cell(1, 1, "jawne");
    // A password cell shows one bullet for each character: six for "tajne1".
    EXPECT_EQ(f.grid.shown_text(1, 2), QString(6, QChar(0x2022)));
    EXPECT_EQ(f.grid.shown_text(1, 1), "jawne");

    // The clipboard is set beforehand so an unchanged text proves Copy did not take the hidden
    // value.
    QApplication::clipboard()->setText("before");
    f.grid.setCurrentCell(2, 1);
    QTest::keySequence(&f.grid, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    auto* line = f.open<QLineEdit>(1, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    // Revealing switches an editor already open to normal echo and shows the plain text in the
    // cell too.
    f.grid.set_reveal_passwords(true);
    EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(f.grid.shown_text(1, 2), "tajne1");
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 2), "tajne1");
}

TEST(SettingsGrid, ButtonCellRunsActionWithItsCell)
{
    GridFixture f;
    f.grid.set_button_cell(1, 3, "Edytuj");
    f.grid.set_button_cell(0, 4, "+");
    std::vector<std::pair<int, int>> pressed;
    // The action receives the pressed button's own (column, row): first the click on (1, 3), then
    // Space on (0, 4).
    f.grid.set_button_action([&](int column, int row) { pressed.emplace_back(column, row); });
    const QRect rect = f.grid.visualRect(f.grid.model()->index(3, 1));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, rect.center());
    f.grid.setCurrentCell(4, 0);
    QTest::keyClick(&f.grid, Qt::Key_Space);
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{1, 3}, {0, 4}}));
    EXPECT_FALSE(f.grid.editing());
}

// A picture cell paints its picture centred on the cell's colour and opens no editor; a text
// written to it makes it a text cell again; an index outside the list paints no picture.
TEST(SettingsGrid, PictureCellsShowTheirPictureOnTheCellsColour)
{
    GridFixture f;
    QPixmap red(10, 10);
    red.fill(Qt::red);
    QPixmap blue(10, 10);
    blue.fill(Qt::blue);
    f.grid.set_pictures({red, blue});
    // Only cell (1, 2) gets colours; the yellow background is checked beside its picture below.
    f.grid.set_colour_query([](int column, int row) -> std::optional<CellColours> {
        if (column == 1 && row == 2) return CellColours{Qt::black, Qt::yellow};
        return std::nullopt;
    });
    f.grid.set_cell(1, 2, "text");
    // Setting a picture clears the cell's text, which then reads "".
    f.grid.set_picture(1, 2, 1);
    // Index 7 lies past the two pictures: it is kept as given but paints neither red nor blue.
    f.grid.set_picture(1, 3, 7);
    EXPECT_EQ(f.grid.picture(1, 2), 1);
    EXPECT_EQ(f.grid.cell(1, 2), "");
    EXPECT_EQ(f.grid.picture(1, 3), 7);
    // picture is empty both for a cell without a picture and for a cell outside the grid.
    EXPECT_FALSE(f.grid.picture(1, 4));
    EXPECT_FALSE(f.grid.picture(9, 9));
    EXPECT_EQ(f.open<QLineEdit>(1, 2), nullptr);
    EXPECT_FALSE(f.grid.editing());
    f.grid.clearSelection();   // a selected cell shows the highlight instead

    QImage image(f.grid.viewport()->size(), QImage::Format_ARGB32);
    f.grid.viewport()->render(&image);
    const QRect cell = f.grid.visualRect(f.grid.model()->index(2, 1));
    // Picture 1 is blue at the centre; 2 pixels in from the left edge, outside the 10-pixel
    // picture, the cell's yellow shows.
    EXPECT_EQ(image.pixelColor(cell.center()), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(Qt::yellow));
    const QRect none = f.grid.visualRect(f.grid.model()->index(3, 1));
    EXPECT_NE(image.pixelColor(none.center()), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(none.center()), QColor(Qt::blue));

    // A text written to a picture cell makes it a text cell again.
    f.grid.set_cell(1, 2, "again");
    EXPECT_FALSE(f.grid.picture(1, 2));
    EXPECT_EQ(f.grid.cell(1, 2), "again");
}

// A sized button takes only its size, centred in its cell; beside it the cell is a plain cell.
TEST(SettingsGrid, SizedButtonCellKeepsItsSize)
{
    // No fixture: three columns and three rows, without an editor query.
    SettingsGrid grid(3, 3);
    grid.resize(400, 300);
    grid.show();
    // A 20x30 button in an 80x40 cell spans x from centre-10 to centre+10 and y from 5 to 35
    // within the cell.
    grid.set_button_cell(1, 2, "+", QSize(20, 30));
    grid.set_button_cell(2, 2, "-");
    grid.setColumnWidth(1, 80);
    grid.setColumnWidth(2, 80);
    grid.setRowHeight(2, 40);
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    grid.viewport()->render(&image);
    const QRect sized = grid.visualRect(grid.model()->index(2, 1));
    const QRect whole = grid.visualRect(grid.model()->index(2, 2));
    // A pixel near the top of the cell lies above the sized button and gives the plain cell's
    // colour.
    const QColor plain = image.pixelColor(sized.left() + 5, sized.top() + 2);
    EXPECT_EQ(image.pixelColor(sized.left() + 5, sized.center().y()), plain);
    // centre.x - 9 is inside the 20-wide button; left + 5 at the same height lies beside it and
    // matches the plain colour.
    EXPECT_NE(image.pixelColor(sized.center().x() - 9, sized.center().y()), plain);
    // An unsized button fills its whole cell, so even left + 5 differs from the plain colour.
    EXPECT_NE(image.pixelColor(whole.left() + 5, whole.center().y()), plain);   // unsized: the cell
}

TEST(SettingsGrid, RowsInsertedAndRemovedKeepTheirCells)
{
    GridFixture f;
    f.grid.set_button_cell(1, 1, "+");
    f.grid.set_check_box(1, 2, true);
    // Inserting at row 1 moves rows 1 to 4 down by one: "Row 1" goes to row 2, the check box from
    // row 2 to row 3 and the button from row 1 to row 2.
    f.grid.insert_row(1);
    f.grid.set_cell(1, 1, "new");
    EXPECT_EQ(f.grid.cell(1, 1), "new");   // a new row's cells can be written at once
    EXPECT_EQ(f.grid.cell(0, 2), "Row 1");
    EXPECT_TRUE(f.grid.checked(1, 3));
    std::vector<std::pair<int, int>> pressed;
    f.grid.set_button_action([&](int column, int row) { pressed.emplace_back(column, row); });
    f.grid.setCurrentCell(2, 1);
    QTest::keyClick(&f.grid, Qt::Key_Space);
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{1, 2}}));   // the button moved with its row

    auto* line = f.open<QLineEdit>(1, 4);
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "stale");
    // Row 2 ("Row 1") is removed while row 4 is being edited; that row moves to 3, its editor
    // closes without committing, so cell (1, 3) stays "".
    f.grid.remove_row(2);
    EXPECT_FALSE(f.grid.editing());        // the editor's row moved: nothing is committed
    EXPECT_EQ(f.grid.cell(0, 2), "Row 2");
    EXPECT_EQ(f.grid.cell(1, 3), "");

    // Growing to 7 rows gives cells that can be written at once; shrinking to 2 keeps rows 0 and
    // 1, with "new" still in row 1.
    f.grid.set_row_count(7);
    f.grid.set_cell(1, 6, "last");
    EXPECT_EQ(f.grid.cell(1, 6), "last");
    f.grid.set_row_count(2);
    EXPECT_EQ(f.grid.rowCount(), 2);
    EXPECT_EQ(f.grid.cell(1, 1), "new");
}

TEST(SettingsGrid, TimeEditorTellsEachStepNotTyping)
{
    GridFixture f;
    f.value_editor = CellEditor::time("HH:mm:ss");
    f.grid.set_cell(1, 2, "07:00:00");
    std::vector<QString> steps;
    QObject::connect(&f.grid, &SettingsGrid::time_stepped, [&](int column, int row, const QTime& time) {
        steps.push_back(QString("%1,%2 %3").arg(column).arg(row).arg(time.toString("HH:mm:ss")));
    });
    auto* edit = f.open<QTimeEdit>(1, 2);
    ASSERT_NE(edit, nullptr);
    // Arrow keys step the hour and each step emits time_stepped: 08, 09, then 08 again; typing
    // "10" emits nothing, yet end_editing stores it.
    edit->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(edit, "10");
    EXPECT_EQ(steps, (std::vector<QString>{"1,2 08:00:00", "1,2 09:00:00", "1,2 08:00:00"}));
    f.grid.end_editing();
    EXPECT_EQ(f.grid.cell(1, 2), "10:00:00");
}

TEST(SettingsGrid, UntouchedTimeEditorLeavesAnUnshowableCell)
{
    // An empty, out-of-range or unreadable time cannot be shown by the editor; leaving it
    // untouched keeps the text as it was.
    for (const QString& shown : {QString(), QString("63:00:00"), QString("?????")}) {
        SCOPED_TRACE(shown.toStdString());
        GridFixture f;
        f.value_editor = CellEditor::time("HH:mm:ss");
        f.grid.set_cell(1, 1, shown);
        ASSERT_NE(f.open<QTimeEdit>(1, 1), nullptr);
        f.grid.end_editing();
        EXPECT_EQ(f.grid.cell(1, 1), shown);
    }
}

TEST(CellInteger, BadTextKeepsFieldAndNamesRowNotText)
{
    RecordingReporter reporter;
    GridFixture f;
    f.grid.set_cell(0, 2, "SMTP Port");
    f.grid.set_cell(1, 2, "secretabc");
    // grid_cell_integer takes (row, column), the reverse of set_cell; text that is no number
    // returns the given 587 and reports one status naming the row's caption "SMTP Port", never the
    // cell's text.
    EXPECT_EQ(grid_cell_integer(2, 1, f.grid, 65535u, 587), 587);
    ASSERT_EQ(reporter.statuses().size(), 1u);
    EXPECT_EQ(reporter.statuses()[0], "Wartość w wierszu „SMTP Port” nie jest liczbą: zachowano poprzednią");

    f.grid.set_cell(1, 2, "25");
    EXPECT_EQ(grid_cell_integer(2, 1, f.grid, 65535u, 587), 25);
    f.grid.set_cell(1, 2, "70000");
    // 70000 is above the maximum 65535 and is cut to it.
    EXPECT_EQ(grid_cell_integer(2, 1, f.grid, 65535u, 587), 65535);
    f.grid.set_cell(1, 2, "-3");
    EXPECT_EQ(grid_cell_field<std::int32_t>(2, 1, f.grid, 9), -3);
    // The same -3 read into an unsigned byte field gives 0; these reads add no status, so the
    // count stays at 1.
    EXPECT_EQ(grid_cell_field<std::uint8_t>(2, 1, f.grid, 9), 0);
    EXPECT_EQ(reporter.statuses().size(), 1u);
}

TEST(CellInteger, NumberOfACellThatMayBeEmpty)
{
    RecordingReporter reporter;
    GridFixture f;
    struct Case { const char* name; QString text; std::optional<std::int64_t> value; std::size_t statuses; };
    // Blanks around a number are ignored (" 2014 " gives 2014); an empty or blank cell gives
    // nothing to store without a status; 99999 is cut to 4095; only "abc" reports a status.
    const Case cases[] = {
        {"empty: nothing to store", "", std::nullopt, 0},
        {"blanks: nothing to store", "  ", std::nullopt, 0},
        {"a number", " 2014 ", 2014u, 0},
        {"above the maximum", "99999", 4095u, 0},
        {"no number: the row is named", "abc", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts only its own statuses.
        reporter.clear();
        f.grid.set_cell(1, 3, c.text);
        EXPECT_EQ(grid_cell_number(3, 1, f.grid, 4095u), c.value);
        EXPECT_EQ(reporter.statuses().size(), c.statuses);
    }
    // The last status, from "abc", names row 3 by its fixture caption "Row 3".
    EXPECT_NE(reporter.last_status().find("Row 3"), std::string::npos);
}

TEST(GridCellToField, CutsToTheFieldInTheCodePage)
{
    struct Case { const char* name; QString text; std::size_t n; std::string stored; };
    // The field gets the text cut to n characters and then a zero byte: "smtp.example.com" with n
    // = 4 fills 5 bytes, "smtp" and the zero; letters outside ASCII are written in the code page.
    const Case cases[] = {
        {"fits", "Port", 5, std::string("Port\0", 5)},
        {"cut to n", "smtp.example.com", 4, std::string("smtp\0", 5)},
        {"code-page letters", QString::fromUtf8("Łódź"), 5, std::string("\xA3\xF3\x64\x9F\0", 5)},
    };
    ConfigurationState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        f.grid.set_cell(1, 1, c.text);
        char field[8];
        // Filling with 'x' shows that byte 7, past every case's n + 1 bytes, is never written.
        std::memset(field, 'x', sizeof field);
        grid_cell_to_field(1, 1, f.grid, field, c.n);
        EXPECT_EQ(std::string(field, c.stored.size()), c.stored);
        EXPECT_EQ(field[7], 'x');
        // Reading n bytes back gives the text's first n characters, so the code-page letters come
        // back as written.
        EXPECT_EQ(field_qstring(field, c.n), c.text.left(static_cast<qsizetype>(c.n)));
    }
}
