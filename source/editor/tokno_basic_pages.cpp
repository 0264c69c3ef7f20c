// tokno_basic_pages.cpp - MainWindow, the counter grid; its captions and grid query.
// Window thread only. Every caption is declared where its control is made, under
// "Tokno.<control>" (radio items, list items and grid captions "Tokno.<control>.<k>").
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "editor/shell/main_window.h"
#include "editor/parts/form_controls.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "settings/basic_settings.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/column_groups.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

constexpr int counter_maximum = 100;
constexpr int licznikigrid_rows = 5;

} // namespace

void MainWindow::build_counter_grid(QWidget* page, QBoxLayout* row)
{
    licznikigrid = form_grid(page, "licznikigrid", 2, licznikigrid_rows);
    licznikigrid->set_fixed(1, 0);
    licznikigrid->horizontalHeader()->hide();
    licznikigrid->setColumnWidth(0, 220);
    set_row_keys(licznikigrid, 0, numbered_keys(QStringLiteral("Tokno.licznikigrid."), 0, licznikigrid_rows));
    licznikigrid->set_editor_query([this](int c, int r) { return licznikigridGetEditorType(c, r); });
    row->addWidget(licznikigrid, 0, Qt::AlignTop);
}

// Each panel heads the module sheet it belongs to.
CellEditor MainWindow::licznikigridGetEditorType(int column, int)
{
    if (column == 1) return CellEditor::spin(0, counter_maximum, 1);
    return CellEditor::none();
}


