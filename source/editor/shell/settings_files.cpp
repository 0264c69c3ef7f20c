// settings_files.cpp - the main window's settings-file commands: the open and save dialogs, the
// handlers that the toolbar and the menu share, and the view of the board identity and versions.
// The rules of reading and saving live in settings_file.cpp; the handlers only pass the dialogs
// in. Window thread only.
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "platform/dialog_filter.h"
#include "editor/shell/main_window.h"
#include "image/panel_version.h"
#include "platform/qt/qt_platform.h"
#include "image/settings_file.h"
#include "platform/texts.h"

namespace {

// The open and save dialogs behind the engine's chooser interface; an empty answer is a cancel.
class DialogChooser final : public SettingsFileChooser {
public:
    explicit DialogChooser(MainWindow& window) : window_(window) {}

    std::optional<std::string> choose_file_to_read(const std::string& current_name) override
    {
        return run({QStringLiteral("opendialog"), QString(), qstr(current_name), filter(), false, suffix()});
    }
    std::optional<std::string> choose_file_to_save(const std::string& current_name) override
    {
        // Qt's save dialog asks before it overwrites; it has no read-only option to hide.
        return run({QStringLiteral("savedialog"), qstr(text("Tokno.savedialog")), qstr(current_name), filter(),
                    true, suffix()});
    }

private:
    static QString suffix() { return QStringLiteral("tvq"); }
    static QString filter()
    {
        QStringList filters;
        for (const std::string& f : dialog_filters(text("IDS_136"))) filters << qstr(f);
        return filters.join(QStringLiteral(";;"));
    }
    std::optional<std::string> run(const FileDialogRequest& request)
    {
        const QString chosen = window_.run_file_dialog(request);
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toStdString();
    }

    MainWindow& window_;
};

} // namespace

void MainWindow::bind_board_identity_view()
{
    panel_identity_view_ = add_panel_identity_view(0, [this](const PanelIdentityTexts& texts) {
        board_identity_edit->setText(qstr(texts.board_id));
        shown_versions_ = {texts.software_version, texts.hardware_version};
        show_versions();
    });
}

// In the active language, again after every language change; nothing before the first identity.
void MainWindow::show_versions()
{
    if (!shown_versions_) return;
    software_version_label->setText(qstr(software_version_text(shown_versions_->first)));
    hardware_version_label->setText(qstr(hardware_version_text(shown_versions_->second)));
}

void MainWindow::file_readClick()
{
    DialogChooser chooser(*this);
    settings_file_read_command(chooser);
}

void MainWindow::file_writeClick()
{
    DialogChooser chooser(*this);
    settings_file_save_command(chooser);
}

void MainWindow::save_settings_as()
{
    DialogChooser chooser(*this);
    settings_file_save_as_command(chooser);
}
