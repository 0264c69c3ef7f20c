/*
 * Checks the main window right after start-up: the language chosen from config.ini and stored
 * there on close, the texts each language handler puts on menus, toolbar hints and version labels
 * compared with the shipped language file, the keys every window's controls declare, the option
 * lists, the reports when data files are missing, and the layout of the toolbar, menus, pager,
 * status bar, lamps and timers. control<T> finds a control by object name, shown_page unwraps the
 * pager's scroll area, and shipped_language_file reads the texts by key for comparison.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "editor/pages/sim_card_page.h"
#include "editor/parts/option_lists.h"
#include "editor/shell/program_start.h"
#include "editor_fixture.h"
#include "image/panel_version.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "platform/qt/qt_platform.h"
#include "image/program_values.h"
#include "support/temp_program_folder.h"

namespace {

// Looks up a control by object name anywhere under the window; a missing one fails the test
// without stopping it and comes back as nullptr, so callers ASSERT before using it.
template <class T>
T* control(const MainWindow& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The page the pager shows: each page sits in its scroll area.
const QWidget* shown_page(const MainWindow& window)
{
    // Each page sits inside a QScrollArea on the pager; the result is nullptr when the current
    // widget is not one.
    const auto* area = qobject_cast<const QScrollArea*>(window.pager_pages->currentWidget());
    return area ? area->widget() : nullptr;
}

// MainWindowStart runs with the data files in the program folder and the alias runs without them,
// which the missing-data test relies on.
struct MainWindowStart : EditorTestWithData {};
using MainWindowStartWithoutData = EditorTest;

// Reads config.ini as raw bytes, so tests see exactly what the close wrote.
std::string config_ini_of(const TempProgramFolder& folder) { return read_file_bytes(folder.path() / "config.ini"); }

// The shipped language file's texts by key, Polish first.
std::map<QString, std::vector<std::string>> shipped_language_file()
{
    // Texts are indexed by language minus one; if a key appears twice, emplace keeps its first
    // row.
    std::map<QString, std::vector<std::string>> texts;
    for (LanguageFileRow& row : read_language_rows(read_file_bytes(source_dir() / "data" / "lang_strings.sil")).rows)
        texts.emplace(qstr(row.key), std::move(row.texts));
    return texts;
}

} // namespace

TEST_F(MainWindowStart, WithoutConfigIniStartsInPolishWithItsCaption)
{
    auto window = start_main_window();
    // Without config.ini the language is Polish; the title's v1.8 matches program_version 18, and
    // four SMS centres come from the data file.
    EXPECT_EQ(active_language(), language_polish);
    EXPECT_TRUE(window->polish_action->isChecked());
    EXPECT_EQ(window->windowTitle(), "LumexaGSMManager v1.8");
    EXPECT_EQ(program_version, 18);
    EXPECT_EQ(window->pager_list->item(0)->text(), "Ustawienia karty SIM");
    EXPECT_EQ(shown_page(*window), &page_of<SimCardPage>(*window));
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(sms_centres.items.size(), 4u);
}

TEST_F(MainWindowStart, EnglishThenYesStoresTheLanguageForTheNextStart)
{
    {
        // The inner scope destroys the first window before config.ini is read.
        auto window = start_main_window();
        ProgramEnds ended(*window);
        window->english_action->trigger();
        reporter.answer_next(true);
        // The question is asked in English because the language changed before the close.
        EXPECT_TRUE(window->close());
        ASSERT_EQ(reporter.questions().size(), 1u);
        EXPECT_EQ(reporter.questions()[0].text, "Are you sure?");
        EXPECT_EQ(reporter.questions()[0].caption, "Question");
        EXPECT_EQ(ended.count(), 1);
    }
    const std::string ini = config_ini_of(folder);
    // ID=2 stores English for the next start.
    EXPECT_NE(ini.find("[LANGID]\nID=2\n"), std::string::npos) << ini;

    // The global language is set back to Polish, so the next window can get English only from
    // config.ini.
    set_active_language(language_polish);
    auto next = start_main_window();
    EXPECT_EQ(active_language(), language_english);
    EXPECT_TRUE(next->english_action->isChecked());
    EXPECT_EQ(next->pager_list->item(0)->text(), "SIM card settings");
    EXPECT_EQ(next->windowTitle(), "LumexaGSMManager v1.8");
}

TEST_F(MainWindowStart, CloseWithNoKeepsTheWindowAndWritesNothing)
{
    auto window = start_main_window();
    ProgramEnds ended(*window);
    window->english_action->trigger();
    reporter.answer_next(false);
    // No keeps the window open: close returns false, the program does not end and no config.ini is
    // written.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(reporter.questions().size(), 1u);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config.ini"));

    reporter.answer_next(true);   // a later close is asked again
    EXPECT_TRUE(window->close());
    EXPECT_EQ(reporter.questions().size(), 2u);
}

TEST_F(MainWindowStart, UnwritableConfigIniIsReportedAndTheProgramStillEnds)
{
    // A folder with the file's name makes the write fail; the error is reported with one beep and
    // the program still ends.
    std::filesystem::create_directory(folder.path() / "config.ini");   // no file can replace it
    auto window = start_main_window();
    ProgramEnds ended(*window);
    reporter.answer_next(true);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(reporter.error_beeps(), 1);
    ASSERT_EQ(reporter.messages().size(), 1u);
    EXPECT_EQ(reporter.messages()[0].caption, "Błąd zapisu pliku ");
    EXPECT_EQ(reporter.messages()[0].line, "Zaznacz uprawnienia administratora!");
    EXPECT_TRUE(reporter.messages()[0].clear);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindowStart, ASecondCloseRequestDuringTheCloseDoesNothing)
{
    auto window = start_main_window();
    ProgramEnds ended(*window);
    // The window is asked to close again while its close question is open.
    QuestionHook nested([&window] {
        window->close();
        return true;
    });
    EXPECT_TRUE(window->close());
    EXPECT_EQ(nested.questions, 1);
    EXPECT_EQ(ended.count(), 1);
}

// Each language handler sets its number and ticks its item; the main window then shows that
// language's menu titles, menu items and toolbar hints: the shipped file's texts of that
// language, none of them a fallback to another language's.
TEST_F(MainWindowStart, EachLanguageShowsItsMenusAndToolbarHints)
{
    auto window = start_main_window();
    const std::array<std::uint8_t, 8> board{};
    // Versions 12 and 34 appear in the labels checked below as 1.2 and 3.4, in each language's
    // wording.
    show_board_identity(12, 34, board);   // the versions follow the language once shown
    struct LanguageCase {
        const char* item;
        void (MainWindow::*handler)();
        int language;
        const char* sim_page;
        QStringList menu_titles;
        const char* file_read_hint;
        const char* yes_button;   // Qt's own; Qt has no Swedish texts and no Slovak buttons
    };
    const LanguageCase cases[] = {
        {"Polish", &MainWindow::choose_polish, 1, "Ustawienia karty SIM", {"Plik", "Centrala", "Język", "Pomoc"},
         "Odczyt ustawień z pliku", "&Tak"},
        {"English", &MainWindow::choose_english, 2, "SIM card settings", {"File", "Panel", "Language", "Help"},
         "Read settings from a file", "&Yes"},
        {"Italian", &MainWindow::choose_italian, 3, "Impostazioni scheda SIM", {"File", "Centrale", "Lingua", "Guida"},
         "Leggi le impostazioni da file", "&Sì"},
        {"Deutsch", &MainWindow::choose_german, 4, "SIM-Karten-Einstellungen", {"Datei", "Zentrale", "Sprache", "Hilfe"},
         "Einstellungen aus Datei lesen", "&Ja"},
        {"czech", &MainWindow::choose_czech, 5, "Nastavení SIM karty", {"Soubor", "Ústředna", "Jazyk", "Nápověda"},
         "Čtení nastavení ze souboru", "&Ano"},
        {"szwed", &MainWindow::choose_swedish, 6, "SIM-kortinställningar", {"Arkiv", "Central", "Språk", "Hjälp"},
         "Läs inställningar från fil", "&Yes"},
        {"Slovak", &MainWindow::choose_slovak, 7, "Nastavenia SIM karty", {"Súbor", "Ústredňa", "Jazyk", "Pomocník"},
         "Čítanie nastavení zo súboru", "&Yes"},
    };
    const std::map<QString, std::vector<std::string>> shipped = shipped_language_file();
    // Language n takes the key's text at index n-1; a missing key or too few texts gives a "(no
    // text of KEY)" string, so the comparison fails and names the key instead of reading past the
    // vector.
    const auto file_text = [&shipped](const QString& key, int language) {
        const auto it = shipped.find(key);
        return it == shipped.end() || it->second.size() < static_cast<std::size_t>(language)
                   ? QStringLiteral("(no text of %1)").arg(key)
                   : qstr(it->second[static_cast<std::size_t>(language - 1)]);
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = control<QAction>(*window, c.item);
        ASSERT_NE(item, nullptr);
        // Triggering the action sets the language number and checks the item in the exclusive
        // group.
        item->trigger();
        EXPECT_EQ(active_language(), c.language);
        EXPECT_EQ(window->language_group->checkedAction(), item);
        EXPECT_EQ(window->pager_list->item(0)->text(), c.sim_page);
        QStringList titles;
        for (QAction* title : window->main_menu->actions()) {
            titles << title->text();
            ASSERT_NE(title->menu(), nullptr);
            // Every entry of every menu must show the file's text for its own key in this
            // language.
            for (QAction* entry : title->menu()->actions())
                EXPECT_EQ(entry->text(), file_text(text_key(entry), c.language)) << entry->objectName().toStdString();
        }
        EXPECT_EQ(titles, c.menu_titles);
        EXPECT_EQ(window->read_file_button->toolTip(), c.file_read_hint);
        int hints = 0;
        // Each toolbar child that has a hint key must show its file text; at least eight such
        // hints are expected.
        for (QWidget* w : window->main_toolbar->findChildren<QWidget*>()) {
            if (tip_key(w).isEmpty()) continue;
            ++hints;
            EXPECT_EQ(w->toolTip(), file_text(tip_key(w), c.language)) << w->objectName().toStdString();
        }
        EXPECT_GE(hints, 8);
        // A fresh button box shows Qt's own text for the active language.
        const QDialogButtonBox question(QDialogButtonBox::Yes | QDialogButtonBox::No);
        EXPECT_EQ(question.button(QDialogButtonBox::Yes)->text(), QString::fromUtf8(c.yes_button));
        // The expected label is the file text with its %1.1f replaced by the shown version.
        EXPECT_EQ(window->software_version_label->text(), file_text("IDS_554", c.language).replace("%1.1f", "1.2"));
        EXPECT_EQ(window->hardware_version_label->text(), file_text("IDS_553", c.language).replace("%1.1f", "3.4"));
        // Polish is chosen first, so calling the handler directly must itself switch the language
        // and tick the item.
        window->choose_polish();
        (window.get()->*c.handler)();
        EXPECT_EQ(active_language(), c.language);
        EXPECT_TRUE(item->isChecked());
    }
}

// Every key that a control of any window declares, on any page, sheet, grid or list, has its
// seven texts in the shipped file: keys made from a control's name are checked here, the keys
// that the sources spell out by the platform's file test.
TEST_F(MainWindowStart, EveryKeyTheWindowsDeclareIsInTheShippedFile)
{
    // ProgramWindows creates every window of the program, so the loop walks all top-level widgets,
    // each with itself prepended to its children.
    const ProgramWindows program;
    const std::map<QString, std::vector<std::string>> shipped = shipped_language_file();
    std::map<QString, QString> declared;   // key -> a control that declares it
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QObject*> objects = window->findChildren<QObject*>();
        objects.prepend(window);
        for (const QObject* o : objects) {
            // A control may declare keys for items, headers, its text, its hint and single cells;
            // empty keys are skipped below.
            QStringList keys = item_keys(o) + header_keys(o);
            keys << text_key(o) << tip_key(o);
            for (const CellKey& cell : cell_keys(o)) keys << cell.key;
            for (const QString& key : keys)
                if (!key.isEmpty()) declared.emplace(key, window->objectName() + QLatin1Char('/') + o->objectName());
        }
    }
    // More than 700 keys are expected, so a walk that finds too few controls fails here.
    EXPECT_GT(declared.size(), 700u);
    for (const auto& [key, where] : declared) {
        const auto it = shipped.find(key);
        // Each declared key must exist with exactly language_count texts.
        EXPECT_TRUE(it != shipped.end() && it->second.size() == static_cast<std::size_t>(language_count))
            << key.toStdString() << " of " << where.toStdString();
    }
}

TEST_F(MainWindowStart, BadLanguageNumbersInConfigIniMeanPolish)
{
    struct IniCase { const char* name; const char* content; };
    const IniCase cases[] = {
        {"outside 1..7", "[LANGID]\nID=9\n"},
        {"not a number", "[LANGID]\nID=abc\n"},
        {"no key", "[OTHER]\nID=2\n"},
        {"damaged", "\xff\xfe\x01[LANG\nID==\n"},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("config.ini", c.content);
        // English is set first, so Polish after start-up shows that the bad file was rejected and
        // not just left unread.
        set_active_language(language_english);
        auto window = start_main_window();
        EXPECT_EQ(active_language(), language_polish);
        EXPECT_TRUE(window->polish_action->isChecked());
    }
}

TEST_F(MainWindowStart, OptionListsFollowTheLanguage)
{
    folder.write("config.ini", "[LANGID]\nID=2\n");
    auto window = start_main_window();
    // With English stored, the option lists are built in English.
    EXPECT_EQ(input_wiring_types, QStringList({"NO", "NC", "EOL", "2EOL/NC", "2EOL/NO", "Triggered by output", "off"}));
    EXPECT_EQ(input_reaction_types,
              QStringList({"Info", "24H", "INSTANT", "INSTANT SILENT", "ARM/DISARM", "DELAYED", "INTERIOR DELAYED",
                           "COUNTING", "ALARM RESET", "ARMING", "DISARMING"}));
    EXPECT_EQ(output_polarity_types, QStringList({"NO", "NC"}));
    EXPECT_EQ(output_mode_types, QStringList({"MONO", "BI"}));
    EXPECT_EQ(camera_channels, QStringList({"Missing", "CH1", "CH2", "CH3", "CH4"}));
    // Module names are fetched once, in the language of start-up: they are the keys of the module page.
    ASSERT_EQ(addable_modules.size(), 17);
    // After the switch to Polish the module names stay as they were at start-up, while the other
    // lists follow the new language.
    EXPECT_EQ(addable_modules.front(), "Touch keypad QMV:1");
    window->choose_polish();
    EXPECT_EQ(addable_modules.front(), "Touch keypad QMV:1");
    EXPECT_EQ(input_wiring_types[6], "wyłączone");
    EXPECT_EQ(camera_channels[0], "Brak");
    // A cell filled before the change still names its item.
    EXPECT_EQ(option_index(camera_channels, "Missing"), 0);
    EXPECT_EQ(option_index(camera_channels, "CH3"), 3);
    // A text that names no item gives -1.
    EXPECT_EQ(option_index(camera_channels, "?????"), -1);
    EXPECT_EQ(placeholder_text, "----");
    EXPECT_EQ(picked_module_name, "0");
}

TEST_F(MainWindowStartWithoutData, MissingDataFilesAreReportedAndBuiltInTextsStand)
{
    auto window = start_main_window();
    const auto boxes = reporter.boxes();
    ASSERT_EQ(boxes.size(), 3u);   // the language file, smscenter.txt, mmscdata.txt
    EXPECT_EQ(boxes[0].text, "Błąd otwarcia pliku lang_strings.sil");
    EXPECT_EQ(boxes[0].caption, "Błąd");
    EXPECT_EQ(boxes[0].icon, BoxIcon::error);
    // The other two boxes share one text and one caption.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(boxes[i].text, "Blad otwarcia pliku");
        EXPECT_EQ(boxes[i].caption, "Błąd");
    }
    // The port listing at the end of the start-up finds no serial ports here.
    EXPECT_THAT(reporter.statuses(), testing::Contains("Błąd otwarcia pliku smscenter.txt"));
    // The port listing's report is the last status, and only one beep is counted across all these
    // reports.
    EXPECT_EQ(reporter.last_status(), "Brak dostępnych portów COM");
    EXPECT_EQ(reporter.error_beeps(), 1);
    // The SMS centre list stays empty without its file.
    EXPECT_EQ(sms_centres.count, 0);
    EXPECT_TRUE(sms_centres.items.empty());
    // Without the language file the pager captions keep their built-in texts.
    EXPECT_EQ(window->pager_list->item(13)->text(), "Podgląd Online");
    EXPECT_EQ(window->read_file_button->toolTip(), "Odczyt ustawień z pliku");
}

// The window's controls by object name, with their captions, hints and states.
TEST_F(MainWindowStart, ToolbarButtons)
{
    auto window = start_main_window();
    struct ButtonCase { const char* name; const char* hint; bool enabled; };
    const ButtonCase cases[] = {
        {"file_read", "Odczyt ustawień z pliku", true},
        {"file_write", "Zapis ustawień do pliku", true},
        {"open_comm", "Połączenie kablowe z centralą", true},
        {"remoteconnect", "Połączenie zdalne z centralą poprzez gprs", true},
        {"module_read", "Odczyt ustawień z pamięci centrali", false},
        {"module_write", "Zapis ustawień do pamięci centrali", false},
        {"exit", "Wyjście z programu", true},
        {"help", "Pomoc", true},
    };
    // The toolbar is found by its object name; its direct QToolButton children are counted except
    // those whose names start with "qt_", which Qt adds to toolbars itself.
    QToolBar* main_toolbar = control<QToolBar>(*window, "pasek");
    ASSERT_NE(main_toolbar, nullptr);
    QStringList order;
    for (QToolButton* b : main_toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->objectName().startsWith("qt_")) order << b->objectName();
    EXPECT_EQ(order.size(), 8);
    // The buttons must stand in the table's order, each with its hint, enabled state and size
    // 39x38; the two panel-memory buttons start disabled.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ButtonCase& c = cases[i];
        SCOPED_TRACE(c.name);
        QToolButton* button = control<QToolButton>(*window, c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), c.hint);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->size(), QSize(39, 38));
        EXPECT_EQ(order.value(static_cast<int>(i)), c.name);
    }
}

TEST_F(MainWindowStart, MenuItemsAndShortCuts)
{
    auto window = start_main_window();
    struct ItemCase { const char* menu; const char* name; const char* caption; QKeySequence keys; bool enabled; };
    const ItemCase cases[] = {
        {"Plik1", "Nowy1", "Nowy", {}, true},
        {"Plik1", "Wczytaj1", "&Odczytaj", {}, true},
        {"Plik1", "Za1", "&Zapisz", {}, true},
        {"Plik1", "Zapiszjako1", "Zapisz jako", {}, true},
        {"Plik1", "Wyjcie1", "&Wyjście", {}, true},
        {"Centrala1", "OtwarcieportuCOM1", "Połączenie z centralą", QKeySequence(Qt::Key_F3), true},
        {"Centrala1", "Odczytmenu", "Odczyt", QKeySequence(Qt::Key_F4), false},
        {"Centrala1", "Zapismenu", "Za&pis", QKeySequence(Qt::Key_F5), false},
        {"Centrala1", "PokaUkryjoknokomunikatw1", "Pokaż/Ukryj okno komunikatów", {}, true},
        {"Centrala1", "flasher", "Aktualizacja oprogramowania centrali", {}, true},
        {"Centrala1", "smssender", "Sterowanie sms", {}, true},
        {"Jzyk1", "Polish", "Polski", {}, true},
        {"Jzyk1", "Italian", "Italian", {}, true},
        {"Jzyk1", "English", "English", {}, true},
        {"Jzyk1", "Deutsch", "Deutsch", {}, true},
        {"Jzyk1", "szwed", "Swedish", {}, true},
        {"Jzyk1", "czech", "Česky", {}, true},
        {"Jzyk1", "Slovak", "Slovak", {}, true},
        {"Pomoc1", "Sprawdaktualizacj1", "Sprawdź aktualizację", {}, true},
        {"Pomoc1", "Pomoc2", "Pomoc", QKeySequence(Qt::Key_F1), true},
        {"Pomoc1", "Info2", "Strona domowa", {}, true},
        {"Pomoc1", "Oprogramie1", "O programie", {}, true},
    };
    const QStringList titles = {"Plik", "Centrala", "Język", "Pomoc"};
    QStringList shown_titles;
    for (QAction* title : window->main_menu->actions()) shown_titles << title->text();
    EXPECT_EQ(shown_titles, titles);
    // The Help menu's title carries no shortcut, because F1 belongs to its item.
    EXPECT_TRUE(window->help_menu->menuAction()->shortcut().isEmpty());   // F1 on the item only

    QMap<QString, QStringList> items_by_menu;
    // Each item must sit in its menu with its caption, shortcut and enabled state; items_by_menu
    // collects the names in the table's order.
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu* menu = control<QMenu>(*window, c.menu);
        QAction* item = control<QAction>(*window, c.name);
        ASSERT_TRUE(menu && item);
        EXPECT_TRUE(menu->actions().contains(item));
        EXPECT_EQ(item->text(), c.caption);
        EXPECT_EQ(item->shortcut(), c.keys);
        EXPECT_EQ(item->isEnabled(), c.enabled);
        items_by_menu[c.menu] << c.name;
    }
    // Each menu must hold exactly the listed items in the table's order, with nothing extra.
    for (auto it = items_by_menu.cbegin(); it != items_by_menu.cend(); ++it) {
        QStringList in_menu;
        for (QAction* a : control<QMenu>(*window, it.key().toLatin1().constData())->actions()) in_menu << a->objectName();
        EXPECT_EQ(in_menu, it.value()) << it.key().toStdString();
    }
    // The seven language items form one exclusive group.
    EXPECT_TRUE(window->language_group->isExclusive());
    EXPECT_EQ(window->language_group->actions().size(), 7);
}

TEST_F(MainWindowStart, PagerItemsShowTheirPages)
{
    auto window = start_main_window();
    struct PageCase { const char* caption; const char* page; };
    const PageCase cases[] = {
        {"Ustawienia karty SIM", "telefonypage"}, {"Strefy,numery telefonów, e-mail", "strefypage"},
        {"Moduły,panele QMV", "modulypage"},      {"Wejścia", "wejsciapage"},
        {"Wyjścia", "wyjsciapage"},               {"Timery", "timerypage"},
        {"Komunikacja,testy,liczniki", "commpage"}, {"Opcje systemowe", "optionspage"},
        {"Wejście analogowe", "analogpage"},      {"Temperatura", "temppage"},
        {"Termostaty pokojowe", "termostatypage"}, {"LogicProcessor", "lppage"},
        {"Pamięć zdarzeń", "eventspage"},         {"Podgląd Online", "onlinepage"},
    };
    // Fourteen pager items in a list 180 pixels wide.
    ASSERT_EQ(window->pager_list->count(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(window->pager_list->width(), 180);
    // Walks from the last row so that each setCurrentRow changes the current row; row 0 is already
    // current at start-up, so setting it again would change nothing.
    for (int row = static_cast<int>(std::size(cases)) - 1; row >= 0; --row) {
        const PageCase& c = cases[row];
        SCOPED_TRACE(c.page);
        EXPECT_EQ(window->pager_list->item(row)->text(), c.caption);
        window->pager_list->setCurrentRow(row);
        ASSERT_NE(shown_page(*window), nullptr);
        EXPECT_EQ(shown_page(*window)->objectName(), c.page);
    }
}

TEST_F(MainWindowStart, SizeStatusBarIndicatorsAndTimers)
{
    auto window = start_main_window();
    // On the tests' 1600x1000 screen: the designed size, centred; it may grow to the screen.
    EXPECT_EQ(window->size(), QSize(1024, 760));
    EXPECT_EQ(window->geometry().center(), QRect(0, 0, 1600, 1000).center());
    EXPECT_EQ(window->minimumSize(), QSize(600, 300));
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Once shown and resized to 1500x950, which still fits the screen, the window takes that size.
    window->show();
    window->resize(1500, 950);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1500, 950));
    // Panel 0 takes what panel 1 (50 pixels) leaves.
    EXPECT_GT(control<QLabel>(*window, "bar_panel0")->width(), 1300);
    EXPECT_EQ(control<QLabel>(*window, "bar_panel1")->width(), 50);
    // A status text longer than the window is cut there and kept whole; the window keeps its size.
    const QString long_status = QStringLiteral("Kabel USB prawdopodobnie wykryty na porcie : /dev/ttyUSB0 ").repeated(30);
    window->show_status_text(long_status);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1500, 950));
    // status_panel keeps the whole text while the label draws it elided.
    EXPECT_EQ(window->status_panel->text(), long_status);
    EXPECT_TRUE(control<ElidedLabel>(*window, "bar_panel0")->is_elided());
    // All four lamps start hidden, 20x20, in the top-left corner.
    for (const char* name : {"kulka", "blue_ball", "antena1", "antena2"}) {
        SCOPED_TRACE(name);
        QLabel* lamp = control<QLabel>(*window, name);
        ASSERT_NE(lamp, nullptr);
        EXPECT_TRUE(lamp->isHidden());
        EXPECT_EQ(lamp->geometry(), QRect(0, 0, 20, 20));
    }
    struct TimerCase { const char* name; int interval; };
    // Each timer exists with its interval in milliseconds, and none is running at start-up.
    for (const TimerCase& c : {TimerCase{"ball_timer", 500}, TimerCase{"messagecleartimer", 2000},
                               TimerCase{"progress_timer", 50}, TimerCase{"virt_timers", 100}}) {
        SCOPED_TRACE(c.name);
        QTimer* timer = control<QTimer>(*window, c.name);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), c.interval);
        EXPECT_FALSE(timer->isActive());
    }
    EXPECT_TRUE(window->progress_bar->isHidden());
}

// "Nowy" and a language change leave no status line about what was before them.
TEST_F(MainWindowStart, TheStatusLineForgetsWhatNoLongerHolds)
{
    auto window = start_main_window();
    for (QAction* action : {window->new_action, window->german_action}) {
        SCOPED_TRACE(action->objectName().toStdString());
        // A status line is set before each action, and the action must leave nothing shown.
        set_status("Plik zapisany, Nazwa: x.tvq rozmiar:52425 bajtów");
        action->trigger();
        EXPECT_EQ(reporter.shown_status(), "");
    }
    // Back to Polish, because active_language is shared beyond this window.
    window->choose_polish();
}
