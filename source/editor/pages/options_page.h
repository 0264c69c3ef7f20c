// options_page.h - OptionsPage, page "Opcje systemowe": the test transmission with its status
// message, the time grid, and the general options (clock, violations, call answer), their
// binders, handlers and grid query. Window thread only. The configuration hub reaches it through
// the slots it registers; the general options it shares with other pages come through the shell.
#pragma once
#include <QWidget>

#include "views/settings_grid.h"

class ConfigHub;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTimeEdit;
struct GeneralOptions;
struct TestSettings;
struct TimeSettings;

class OptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionsPage(ConfigHub& hub, QWidget* parent = nullptr);

    // Puts the page's routines into the slots of `hub` (the constructor does it for its hub).
    void register_with(ConfigHub& hub);

    // The test transmission and status message.
    QGroupBox* testgroup = nullptr;
    QGroupBox* radiotest = nullptr;
    QButtonGroup* radiotest_buttons = nullptr;
    QGroupBox* testinterval = nullptr;
    QButtonGroup* testinterval_buttons = nullptr;
    QSpinBox* testhour = nullptr;
    QSpinBox* testminute = nullptr;
    QTimeEdit* testtime = nullptr;
    SettingsGrid* testmask = nullptr;
    QLineEdit* testsms = nullptr;
    QListWidget* testvideo = nullptr;
    QSpinBox* inp_start = nullptr;
    QSpinBox* inp_end = nullptr;
    QSpinBox* out_start = nullptr;
    QSpinBox* out_end = nullptr;
    SettingsGrid* czasygrid = nullptr;
    // The general options.
    QSpinBox* gmtvalue = nullptr;
    QSpinBox* clockcorrect = nullptr;
    QSpinBox* counter = nullptr;
    QSpinBox* deleteafter = nullptr;
    QListWidget* options_new = nullptr;
    QGroupBox* callanswerradio = nullptr;
    QButtonGroup* callanswerradio_buttons = nullptr;
    QSpinBox* callanswertime = nullptr;

    void test_settings_to_form(const TestSettings& test);
    void test_settings_from_form(TestSettings& test);
    void time_settings_to_form(const TimeSettings& time);
    void time_settings_from_form(TimeSettings& time);
    // The page's part of the general options; the bytes it does not hold stay as they are.
    void general_options_to_form(const GeneralOptions& options);
    void general_options_from_form(GeneralOptions& options);
    CellEditor czasygridGetEditorType(int column, int row);

private:
    void build_controls();
    void build_test_controls();
    void build_option_controls();
    void show_test_mode_controls();
    void radiotestClick();
    void testintervalClick();
};
