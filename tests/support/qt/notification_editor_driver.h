// notification_editor_driver.h - fixtures for the notification grids and editor: an offscreen
// trio made with given grid names, a cell editor opened as F2 opens it, and a driver that acts
// inside the modal editor's own loop. Window thread only; header-only, for the editor tests.
#pragma once
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "editor/parts/notification_grids.h"
#include "editor/dialogs/notification_editor.h"

// Three notification grids on a shown host widget, as a page would make them.
struct OffscreenTrio {
    QWidget host;
    NotificationGrids* grids;

    explicit OffscreenTrio(const NotificationGridNames& names) : grids(new NotificationGrids(names, &host))
    {
        grids->sequence->set_editor_query(photo_sequence_editor);
        host.resize(435, 400);
        grids->resize(435, 400);
        host.show();
    }
    NotificationBlock show_and_store(const NotificationBlock& block)
    {
        notification_block_to_grids(block, *grids->recipients, *grids->text, *grids->sequence);
        NotificationBlock stored = block;
        notification_block_from_grids(stored, *grids->recipients, *grids->text, *grids->sequence);
        return stored;
    }
};

// Opens the editor of a cell as the F2 key does; nullptr when the cell has none.
template <typename Editor>
Editor* open_cell_editor(SettingsGrid& grid, int column, int row)
{
    grid.setFocus();
    grid.setCurrentCell(row, column);
    QTest::keyClick(&grid, Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (Editor* e : grid.viewport()->findChildren<Editor*>(QString(), Qt::FindDirectChildrenOnly))
        if (e->isVisible()) return e;
    return nullptr;
}

// A user's click on a check-box cell.
inline void click_cell(SettingsGrid& grid, int column, int row)
{
    const QRect rect = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
}

// Runs `actions` once the editor's modal loop is running. Actions end by closing the editor;
// one that leaves it open fails the test and the editor is cancelled, so no test hangs.
inline void act_in_editor(NotificationEditor& editor, std::function<void(NotificationEditor&)> actions)
{
    QTimer::singleShot(0, &editor, [&editor, actions = std::move(actions)] {
        actions(editor);
        if (editor.isVisible()) {
            ADD_FAILURE() << "the actions left the notification editor open";
            editor.BitBtn2Click();
        }
    });
}
