// photo_sheet.h - PhotoSheet, sheet 3 of the module page: the photo module's settings (picture
// quality, motion level, the recording triggers and channels), its status grids, the commands
// that ask for pictures 1 to 4 and the view of the picture received. Window thread only.
//
// The settings belong to the general options, whose binders reach them through the public
// pointers; the status views find the grids by object name.
#pragma once
#include <QWidget>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CircularProgress;
class QButtonGroup;
class QLabel;
class QSpinBox;

class PhotoSheet : public QWidget {
    Q_OBJECT
public:
    // `name` is the sheet's object name.
    explicit PhotoSheet(const QString& name, QWidget* parent = nullptr);

    // While a picture comes: the turning progress beside the commands.
    void show_picture_progress(bool running);
    // The picture fitted into its view, keeping its proportions; the reader's error otherwise.
    std::optional<std::string> show_picture(std::span<const std::uint8_t> jpeg);

    QSpinBox* picture_quality = nullptr;             // pic_q
    QSpinBox* motion_level = nullptr;                // det_level
    QButtonGroup* recorded_channels_buttons = nullptr;   // peloqwrite_channels

private:
    void build_settings();
    void build_status_grids();
    void build_picture_commands();
    void request_picture(int picture);

    CircularProgress* picture_progress_ = nullptr;   // jpegprogress
    QLabel* picture_view_ = nullptr;                 // mmspic
};
