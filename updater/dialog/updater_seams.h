// updater_seams.h - what the updater dialog takes from the desktop and the hardware, each with a
// default: the port list, the file picker, the message box and the engine's link. Tests pass
// their own. Also the dialog's timings and arming values, which tests may shrink.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "updater/core/boot_engine.h"
#include "updater/core/com_port_link.h"
#include "updater/core/enter_bootloader.h"

class QWidget;

struct UpdaterPort {
    QString path;             // the device path, such as /dev/ttyUSB0
    bool usb_cable = false;   // the cable's USB-serial chip (vendor id 0x0403)
};

struct UpdaterSeams {
    std::function<std::vector<UpdaterPort>()> list_ports;
    std::function<QString(QWidget* parent)> pick_file;                       // empty: cancelled
    std::function<void(QWidget* parent, const QString& text)> show_message;  // a box with OK
    std::function<std::unique_ptr<ByteLink>()> make_link;
};

// The system's: the installed serial-port listing (list_serial_ports), QFileDialog, QMessageBox
// and CComPortLink.
UpdaterSeams system_updater_seams();

struct UpdaterSettings {
    BootArmings armings;
    HandshakeLimits handshake;
    std::uint32_t baud_rate = com_port_default_baud;
    std::chrono::milliseconds progress_interval{300};
};
