// tokno_live_status.cpp - the module status grids on their module sheets. Window thread only;
// the rules of what they show live in the engine (status_view_rules.h).
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "editor/shell/main_window.h"
#include "editor/parts/live_grid_captions.h"
#include "editor/parts/page_layout.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "panel/status_view_rules.h"
#include "views/analog_gauge.h"
#include "views/live_grid.h"
#include "views/qt_status_views.h"
#include "views/round_shape.h"
#include "platform/qt/qt_platform.h"
#include "panel/status_views.h"
#include "platform/texts.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

constexpr int expander_caption_width = 120;   // the captions in every language ("Hardware version")

} // namespace

// Each grid on its module's sheet; the keypad sheet serves all four keypads. The keypad and radio
// receiver sheets place theirs on their tabs.
void MainWindow::build_module_status_grids()
{
    auto sheet = [this](int index) { return modulytab->widget(index); };
    auto place = [&](int index, QWidget* control) { page_layout(sheet(index))->addWidget(control); };
    peloqstat = caption_value_grid(sheet(photo_sheet), "peloqstat", 3);
    mms_status = make_live_grid(sheet(photo_sheet), QStringLiteral("mms_status"), 5, 3);
    auto* photo_states = new QHBoxLayout;
    photo_states->addWidget(peloqstat, 0, Qt::AlignTop);
    photo_states->addWidget(mms_status, 0, Qt::AlignTop);
    photo_states->addStretch(1);
    page_layout(sheet(photo_sheet))->addLayout(photo_states);
    tovra = caption_value_grid(sheet(power_supply_sheet), "tovra", 8);
    place(power_supply_sheet, tovra);
    struct Expander { QTableWidget** grid; const char* name; int sheet; };
    const Expander expanders[] = {
        {&expo1online, "expo1online", 8}, {&expo2online, "expo2online", 9},
        {&expi1online, "expi1online", 10}, {&expi2online, "expi2online", 11},
    };
    for (const Expander& e : expanders) {
        *e.grid = caption_value_grid(sheet(e.sheet), e.name, 5, expander_caption_width);
        place(e.sheet, *e.grid);
    }
    caption_rows(tovra, "tovra");
    caption_rows(peloqstat, "peloqstat");
    caption_rows(mms_status, "mms_status", 1);
    caption_columns(mms_status, "mms_status", 1);
    for (QTableWidget* grid : {expi1online, expi2online}) caption_rows(grid, "expi1online");
    for (QTableWidget* grid : {expo1online, expo2online}) caption_rows(grid, "expo1online", 0, 4);   // row 4 has no caption
    for (QTableWidget* grid : {tovra, peloqstat, mms_status, expi1online, expi2online, expo1online,
                               expo2online})
        show_all_rows(grid);
}
