// logic_page.cpp - LogicPage, its controls: the tabs, the six wizard grids with their captions and
// row buttons, Labellogic, and the script tab with programview and its styler,
// scriptcreationmethod, the preview and file buttons and codesizelabel; the tab "Symulator" is
// built in logic_page_simulator.cpp. Captions are declared under "Tokno.<control>", as the page
// belongs to the main window. Window thread only.
#include "logic/window/logic_page.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "logic/interpreter_task.h"
#include "logic/window/script_highlighter.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/settings_grid.h"

namespace {

// Pixel widths: the row-number column, the "+" and "-" columns, and the data columns of each grid.
constexpr int number_column_width = 34;
constexpr int button_column_width = 26;
constexpr int list_name_width = 160;
constexpr int condition_column_width = 84;
constexpr int statement_name_width = 72;
constexpr int argument_column_width = 52;
constexpr int relay_column_width = 96;
constexpr int relay_type_width = 200;
// The number of radio buttons under scriptcreationmethod, with ids 0 and 1.
constexpr int script_items = 2;

// The caption key comes from the object name, as "Tokno.Podglad" for the button named Podglad, so
// a control must be named before its key is set.
QString key_of(const QObject* control) { return QStringLiteral("Tokno.") + control->objectName(); }

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A tab page whose title is declared on it.
QWidget* tab_page(QTabWidget* tabs, const char* name)
{
    // The tab is added with an empty title; set_text_key then supplies it from "Tokno.<name>".
    auto* page = named(new QWidget(tabs), name);
    tabs->addTab(page, QString());
    set_text_key(page, key_of(page));
    return page;
}

// A wizard grid: column 0 the row number and row 0 the captions, one data row, the "+" and "-"
// columns (the last two) narrow. `captions` is the number of captioned columns; their keys are
// "<key_prefix>.<k>".
SettingsGrid* wizard_grid(QWidget* parent, const char* name, int columns, int captions, const QString& key_prefix,
                          std::initializer_list<int> widths)
{
    // Two rows: the caption row 0 and one data row.
    auto* grid = named(new SettingsGrid(columns, 2, parent), name);
    grid->set_fixed(1, 1);
    set_column_keys(grid, 0, numbered_keys(key_prefix + QLatin1Char('.'), 0, captions));
    grid->setColumnWidth(0, number_column_width);
    // `widths` fill columns 1, 2 and on in order, then the last two columns are narrowed,
    // overriding any width given for them; logiclist gets 34 for column 0, 160 for column 1 and 26
    // for its last two.
    int c = 1;
    for (const int width : widths) grid->setColumnWidth(c++, width);
    for (int b = columns - 2; b < columns; ++b) grid->setColumnWidth(b, button_column_width);
    // Rows are two pixels taller than the logic buttons placed in them.
    grid->verticalHeader()->setDefaultSectionSize(logic_button_height + 2);
    show_all_rows(grid);
    return grid;
}

SettingsGrid* statement_grid(QWidget* parent, const char* name)
{
    using namespace logic_columns;
    // Every column before statement_add is captioned and no widths are passed; the lines below
    // give columns 1 and 2 the name width and columns 3 up to, not including, statement_add the
    // argument width.
    auto* grid = wizard_grid(parent, name, statement_count, statement_add, QStringLiteral("Tokno.StringFunkcja"), {});
    grid->setColumnWidth(1, statement_name_width);
    grid->setColumnWidth(2, statement_name_width);
    for (int c = 3; c < statement_add; ++c) grid->setColumnWidth(c, argument_column_width);
    return grid;
}

QGroupBox* group(QWidget* parent, const char* name)
{
    auto* box = named(new QGroupBox(parent), name);
    set_text_key(box, key_of(box));
    return box;
}

} // namespace

// The wizard handlers are connected only after every grid and tab exists, and the page installs
// itself as the simulator's view last.
LogicPage::LogicPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logiceditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    logiceditorpage = named(new QTabWidget(this), "logiceditorpage");
    column->addWidget(logiceditorpage);

    logicpage = tab_page(logiceditorpage, "logicpage");
    auto* sheets = new QVBoxLayout(logicpage);
    logicsheets = named(new QTabWidget(logicpage), "logicsheets");
    sheets->addWidget(logicsheets);
    wizardsheet = tab_page(logicsheets, "wizardsheet");
    timersheet = tab_page(logicsheets, "timersheet");
    startsheet = tab_page(logicsheets, "startsheet");
    build_wizard_sheet();
    build_timer_sheet();
    build_start_sheet();

    logiccode = tab_page(logiceditorpage, "logiccode");
    build_code_tab();
    symulatortab = tab_page(logiceditorpage, "symulatortab");
    build_simulator_tab();
    connect_wizard_handlers();

    // The file dialog is kept as a replaceable function object; by default it shows the Qt dialog
    // parented to this page.
    run_file_dialog = [this](const FileDialogRequest& request) { return run_qt_file_dialog(this, request); };
    install_simulator_view(this);
}

LogicPage::~LogicPage()
{
    // The run's thread calls this view until it has ended.
    if (interpreter_task) stop_interpreter_task();
    // Only after the task is stopped, so the simulator thread no longer holds this page as its
    // view.
    install_simulator_view(nullptr);
}

void LogicPage::build_wizard_sheet()
{
    using namespace logic_columns;
    auto* column = new QVBoxLayout(wizardsheet);
    auto* top = new QHBoxLayout;
    logiclist = wizard_grid(wizardsheet, "logiclist", list_count, list_add, QStringLiteral("Tokno.logiclist"),
                            {list_name_width});
    // Overrides the row height wizard_grid set, since the list's row buttons have their own
    // height.
    logiclist->verticalHeader()->setDefaultSectionSize(logic_list_button_height + 2);
    top->addWidget(logiclist, 0, Qt::AlignTop | Qt::AlignLeft);

    auto* rule = new QVBoxLayout;
    Labellogic = named(new QLabel(wizardsheet), "Labellogic");
    Labellogic->setTextFormat(Qt::PlainText);   // the row name is the user's text
    rule->addWidget(Labellogic);
    Stringwarunek = wizard_grid(wizardsheet, "Stringwarunek", condition_count, condition_add,
                                QStringLiteral("Tokno.Stringwarunek"), {});
    // Columns from condition_first up to the "+" column get the condition width; the button
    // columns were already narrowed by wizard_grid.
    for (int c = condition_first; c < condition_add; ++c) Stringwarunek->setColumnWidth(c, condition_column_width);
    rule->addWidget(Stringwarunek, 0, Qt::AlignLeft);
    rule->addStretch(1);
    top->addLayout(rule, 1);
    column->addLayout(top);

    // The then and else grids sit in captioned group boxes, each box with its own layout holding
    // only its grid.
    thengroup = group(wizardsheet, "thengroup");
    StringFunkcja = statement_grid(thengroup, "StringFunkcja");
    (new QVBoxLayout(thengroup))->addWidget(StringFunkcja, 0, Qt::AlignLeft);
    column->addWidget(thengroup);

    elsegroup = group(wizardsheet, "elsegroup");
    logicelse = statement_grid(elsegroup, "logicelse");
    (new QVBoxLayout(elsegroup))->addWidget(logicelse, 0, Qt::AlignLeft);
    column->addWidget(elsegroup);
    column->addStretch(1);
}

void LogicPage::build_timer_sheet()
{
    using namespace logic_columns;
    auto* column = new QVBoxLayout(timersheet);
    ltimersgrid = wizard_grid(timersheet, "ltimersgrid", relay_count, relay_add, QStringLiteral("Tokno.ltimersgrid"),
                              {relay_type_width});
    // The one-entry width list gave column 1 the type width; the columns after relay_first up to
    // the "+" column get the relay width.
    for (int c = relay_first + 1; c < relay_add; ++c) ltimersgrid->setColumnWidth(c, relay_column_width);
    column->addWidget(ltimersgrid, 0, Qt::AlignLeft);
    column->addStretch(1);
}

void LogicPage::build_start_sheet()
{
    auto* column = new QVBoxLayout(startsheet);
    // The start grid shares the statement layout and the caption keys under "Tokno.StringFunkcja".
    initgrid = statement_grid(startsheet, "initgrid");
    column->addWidget(initgrid, 0, Qt::AlignLeft);
    column->addStretch(1);
}

void LogicPage::build_code_tab()
{
    auto* column = new QVBoxLayout(logiccode);
    programview = named(new QPlainTextEdit(logiccode), "programview");
    programview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Read-only with no wrapping, so each script line stays one row.
    programview->setReadOnly(true);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    programview->setFont(mono);
    // The highlighter is constructed on the view's document, which Qt makes its parent, so it
    // lives as long as the document.
    programview_styler = new ScriptHighlighter(programview->document());
    column->addWidget(programview, 1);

    auto* bottom = new QHBoxLayout;
    scriptcreationmethod = group(logiccode, "scriptcreationmethod");
    auto* items = new QVBoxLayout(scriptcreationmethod);
    scriptcreationmethod_items = new QButtonGroup(scriptcreationmethod);
    for (int k = 0; k < script_items; ++k) {
        auto* button = new QRadioButton(scriptcreationmethod);
        button->setObjectName(QStringLiteral("scriptcreationmethod_%1").arg(k));
        set_text_key(button, QStringLiteral("Tokno.scriptcreationmethod.%1").arg(k));
        // Button ids equal k, the id that idClicked passes to scriptcreationmethodClick.
        scriptcreationmethod_items->addButton(button, k);
        items->addWidget(button);
    }
    // Only the first method is checked at start; the group keeps the two exclusive.
    scriptcreationmethod_items->button(0)->setChecked(true);
    connect(scriptcreationmethod_items, &QButtonGroup::idClicked, this, &LogicPage::scriptcreationmethodClick);
    bottom->addWidget(scriptcreationmethod);
    auto* actions = new QVBoxLayout;
    // `made` is a reference to the member, so each call stores the new button in Podglad,
    // loadscript or savescript before wiring its handler.
    const auto button = [&](QPushButton*& made, const char* name, void (LogicPage::*handler)()) {
        made = named(new QPushButton(logiccode), name);
        set_text_key(made, key_of(made));
        connect(made, &QPushButton::clicked, this, handler);
        actions->addWidget(made);
    };
    button(Podglad, "Podglad", &LogicPage::PodgladClick);
    button(loadscript, "loadscript", &LogicPage::loadscriptClick);
    button(savescript, "savescript", &LogicPage::savescriptClick);
    actions->addStretch(1);
    bottom->addLayout(actions);
    codesizelabel = named(new QLabel(logiccode), "codesizelabel");
    // Plain text, so nothing shown in the size label is read as rich text.
    codesizelabel->setTextFormat(Qt::PlainText);
    bottom->addWidget(codesizelabel, 1, Qt::AlignBottom);
    column->addLayout(bottom);
}
