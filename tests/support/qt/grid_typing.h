// grid_typing.h - a settings grid's cell edited as the keyboard does: the cell made current, F2,
// then the editor that opened takes the text (a line edit or an editable combo is typed into, a
// spin's text replaced, a drop-down list set to the item of that text), and Enter. Window thread.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "views/settings_grid.h"

// The editor open on the grid, or nullptr.
inline QWidget* open_cell_editor(SettingsGrid& grid)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* e : grid.viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (e->isVisible() && (qobject_cast<QLineEdit*>(e) || qobject_cast<QComboBox*>(e) || qobject_cast<QSpinBox*>(e)))
            return e;
    return nullptr;
}

inline QWidget* start_cell_editor(SettingsGrid& grid, int column, int row)
{
    grid.setCurrentCell(row, column);
    QTest::keyClick(&grid, Qt::Key_F2);
    return open_cell_editor(grid);
}

// False when no editor opened or a list lacks the item.
inline bool type_into_cell(SettingsGrid& grid, int column, int row, const QString& text)
{
    QWidget* editor = start_cell_editor(grid, column, row);
    if (!editor) return false;
    QWidget* target = editor;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
        const int index = combo->findText(text);
        if (index < 0) return false;
        combo->setCurrentIndex(index);
    } else {
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) line = combo->lineEdit();
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) line = spin->findChild<QLineEdit*>();
        if (!line) return false;
        line->selectAll();
        QTest::keyClicks(line, text);
        target = line;
    }
    QTest::keyClick(target, Qt::Key_Return);
    QCoreApplication::processEvents();
    return !grid.editing();
}
