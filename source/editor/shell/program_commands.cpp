// program_commands.cpp - the main window's own commands: exit, help, home page, about box, message
// window, hand-over to the firmware updater, network-monitor log, and the timers.
// Window thread only.
#include <algorithm>

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "platform/clock.h"
#include "editor/dialogs/message_window.h"
#include "editor/shell/link_controls.h"
#include "editor/shell/main_window.h"
#include "remote/remote_session.h"
#include "platform/qt/qt_platform.h"
#include "platform/process_start.h"
#include "platform/program_folder.h"
#include "platform/program_settings.h"
#include "image/program_values.h"
#include "link/link_kind.h"
#include "panel/comm_task.h"
#include "panel/comm_timings.h"
#include "panel/panel_status.h"
#include "platform/report.h"
#include "platform/texts.h"

namespace {

constexpr int about_margin = 12;

// Shows one of two pictures of a pair, alternating with the phase flag.
void alternate(QLabel* first, QLabel* second, bool& phase)
{
    first->setVisible(!phase);
    second->setVisible(phase);
    phase = !phase;
}

} // namespace

void MainWindow::close_program() { close(); }

// After an open or a close the next I/O-node view fills its check boxes again.
void MainWindow::open_commClick()
{
    opencomm(true);
    io_node_view_loaded = false;
}

void MainWindow::show_help()
{
    if (start_program(data_file("LumexaGSM_Manager_help"), {}) == StartResult::not_found) {
        error_beep();
        set_status(text("IDS_774"));
    }
}

void MainWindow::open_home_page()
{
    const QUrl address(qstr(program_settings().home_page_address), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        error_beep();
        set_status(text("Tokno.home_page_invalid"));
        return;
    }
    QDesktopServices::openUrl(address);
}

// The name, the version and the program's description on the about box's picture, each line in
// the largest font up to its design size that fits the picture's width.
QPixmap MainWindow::about_picture() const
{
    const QSize size = about_box->size();
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(20, 60, 130));
    sky.setColorAt(1, QColor(10, 25, 60));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::white);
    const int room = size.width() - 2 * about_margin;
    const auto draw_line = [&](const QString& line, int top, int height, int pixel_size, bool bold) {
        QFont font = painter.font();
        font.setBold(bold);
        for (font.setPixelSize(pixel_size); pixel_size > 8 && QFontMetrics(font).horizontalAdvance(line) > room;)
            font.setPixelSize(--pixel_size);
        painter.setFont(font);
        painter.drawText(QRect(about_margin, top, room, height), Qt::AlignCenter, line);
    };
    draw_line(QStringLiteral("LumexaGSM Manager"), 25, 50, 34, true);
    draw_line(QStringLiteral("v") + qstr(version_text(program_version)), 80, 24, 15, false);
    draw_line(qstr(text("Tokno.about.description")), 105, 24, 15, false);
    return picture;
}

void MainWindow::show_about_box()
{
    about_box->setPixmap(about_picture());
    QRect place(QPoint(), about_box->size());
    place.moveCenter(frameGeometry().center());
    about_box->move(place.topLeft());
    about_box->show();
}

void MainWindow::hide_about_box() { about_box->hide(); }

void MainWindow::toggle_message_window()
{
    if (!MessageBoxCustom) return;
    MessageBoxCustom->setVisible(!MessageBoxCustom->isVisible());
}

// Hands the serial port over to the firmware updater and ends, without the close question.
// When the updater cannot be started the program stays open and says so.
// The updater needs the port, so the link is stopped before it starts; but only once it is
// known that it can start, so a missing updater leaves the link as it was. Once it runs, the
// program ends at once: the two programs never share the cable.
void MainWindow::start_firmware_updater()
{
    const std::filesystem::path updater = program_folder() / "LumexaUpdate";
    if (!can_start_program(updater)) {
        error_beep();
        set_status(text("Tokno.updater_missing"));
        return;
    }
    const bool link_running = comm_task_running;
    const bool remote = remote_mode;
    stop_all_workers();
    if (link_running) {
        if (remote)
            link_controls_->show_remote_link_stopped();
        else
            link_controls_->show_cable_link_closed();
    }
    current_clock().sleep(comm_timings().updater_pause);
    if (start_program(updater, {}) != StartResult::started) {
        error_beep();
        set_status(text("Tokno.updater_not_started"));
        reset_remote_session();   // the program stays open: remote links may start again
        return;
    }
    emit program_end();
}

void MainWindow::blink_timer_tick()
{
    if (link_is_remote())
        alternate(remote_lamp_waves, remote_lamp_still, remote_lamp_phase_);
    else
        alternate(cable_lamp_green, cable_lamp_blue, cable_lamp_phase_);
}

void MainWindow::status_clear_tick()
{
    set_status("");
    status_clear_timer->stop();
}

void MainWindow::progress_tick() { progress_bar->setValue(std::clamp(transfer_progress_now(), 0, 100)); }
