// photo_sheet.cpp - PhotoSheet: the photo module's sheet of the module page.
#include "editor/sheets/photo_sheet.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/parts/page_layout.h"
#include "editor/parts/live_grid_captions.h"
#include "editor/sheets/number_form.h"
#include "link/link_kind.h"
#include "panel/command_queue.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/spin_ranges.h"
#include "views/circular_progress.h"
#include "views/control_texts.h"
#include "views/live_grid.h"
#include "views/page_fit.h"

namespace {

// The picture label's minimum size; show_picture scales each picture to the label's size at that
// moment.
constexpr QSize picture_size{320, 240};

} // namespace

PhotoSheet::PhotoSheet(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    build_settings();
    build_status_grids();
    build_picture_commands();
}

void PhotoSheet::build_settings()
{
    auto* panel = named(new QWidget(this), QStringLiteral("photopanel"));
    auto* photo = new QVBoxLayout(panel);
    // Picture quality runs from 40 to 90 and the motion level from 1 to 16, both in steps of 1.
    picture_quality = integer_spin(panel, "pic_q", {40, 90, 1});
    motion_level = integer_spin(panel, "det_level", {1, 16, 1});
    photo->addLayout(number_form(panel, {picture_quality, motion_level}));
    auto* triggers = named_and_captioned(new QGroupBox(panel), "sdgroup");
    auto* sd = new QVBoxLayout(triggers);
    for (const char* trigger : {"sd_triggers_0", "sd_triggers_1", "sd_triggers_2", "sd_triggers_3", "sd_triggers_4"})
        sd->addWidget(named_and_captioned(new QCheckBox(triggers), trigger));
    photo->addWidget(triggers);
    // Two radio buttons, whose group is kept in recorded_channels_buttons.
    photo->addWidget(radio_group(panel, "peloqwrite_channels", 2, recorded_channels_buttons));
    page_layout(this)->addWidget(panel);
}

void PhotoSheet::build_status_grids()
{
    QTableWidget* module_state = caption_value_grid(this, "peloqstat", 3);
    QTableWidget* cameras = make_live_grid(this, QStringLiteral("mms_status"), 5, 3);
    auto* states = new QHBoxLayout;
    states->addWidget(module_state, 0, Qt::AlignTop);
    states->addWidget(cameras, 0, Qt::AlignTop);
    states->addStretch(1);
    page_layout(this)->addLayout(states);
    caption_rows(module_state, "peloqstat");
    // Captions start at row 1 because row 0 holds the column headings keyed below.
    caption_rows(cameras, "mms_status", 1);
    for (int c = 1; c < cameras->columnCount(); ++c)
        set_cell_key(cameras, c, 0, QStringLiteral("Tokno.mms_status.col%1").arg(c));
    show_all_rows(module_state);
    show_all_rows(cameras);
}

void PhotoSheet::build_picture_commands()
{
    auto* buttons = new QHBoxLayout;
    // Each button is paired with the picture command it queues.
    const std::pair<const char*, PanelCommand> pictures[] = {
        {"Button1", cmd_picture1}, {"Button3", cmd_picture2}, {"Button4", cmd_picture3}, {"Button5", cmd_picture4}};
    for (const auto& [button_name, picture] : pictures) {
        auto* button = named_and_captioned(new QPushButton(this), button_name);
        // The command is captured by value, so each button keeps its own.
        connect(button, &QPushButton::clicked, this, [this, picture = picture] { request_picture(picture); });
        buttons->addWidget(button);
    }
    picture_progress_ = named(new CircularProgress(this), QStringLiteral("jpegprogress"));
    // Hidden and disabled until show_picture_progress(true).
    picture_progress_->setVisible(false);
    picture_progress_->setEnabled(false);
    buttons->addWidget(picture_progress_);
    buttons->addStretch(1);
    page_layout(this)->addLayout(buttons);
    picture_view_ = named(new QLabel(this), QStringLiteral("mmspic"));
    picture_view_->setMinimumSize(picture_size);
    picture_view_->setAlignment(Qt::AlignCenter);
    page_layout(this)->addWidget(picture_view_, 1);
}

// The picture comes raw over the serial port, so a TCP link cannot carry it.
void PhotoSheet::request_picture(int picture)
{
    // Over a remote link the request is refused with a beep and a status text, and nothing is
    // queued.
    if (remote_mode) {
        error_beep();
        set_status(text("IDS_pict_remote"));
        return;
    }
    // Pending commands are cleared before the picture command is queued with 0 as its argument.
    clear_commands();
    queue_command(static_cast<PanelCommand>(picture), 0);
}

void PhotoSheet::show_picture_progress(bool running)
{
    picture_progress_->setVisible(running);
    picture_progress_->setEnabled(running);
    if (running)
        picture_progress_->start();
    else
        picture_progress_->stop();
}

std::optional<std::string> PhotoSheet::show_picture(std::span<const std::uint8_t> jpeg)
{
    // The bytes are copied into a QByteArray so a QBuffer can read them as a device.
    QByteArray bytes(reinterpret_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setQuality(100);
    const QImage picture = reader.read();
    // An undecodable picture returns the reader's error text and leaves the label unchanged; a
    // shown picture returns no value.
    if (picture.isNull()) return reader.errorString().toStdString();
    // Fit the control, keeping the picture's proportions.
    const QSize box = picture_view_->size();
    // The aspect ratios are compared by cross-multiplying in 64 bits: a 640x480 picture in a
    // 320x200 box gives 128000 against 153600, so height limits it and it is scaled to 200 pixels
    // high, about 267 wide.
    const bool limited_by_width = qint64(picture.width()) * box.height() >= qint64(picture.height()) * box.width();
    const QImage fitted = limited_by_width ? picture.scaledToWidth(box.width(), Qt::SmoothTransformation)
                                           : picture.scaledToHeight(box.height(), Qt::SmoothTransformation);
    picture_view_->setPixmap(QPixmap::fromImage(fitted));
    return std::nullopt;
}
