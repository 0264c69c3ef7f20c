// updater_seams.cpp - the system's port list, file picker and message box for the updater.
#include "updater/dialog/updater_seams.h"

#include <QFileDialog>
#include <QMessageBox>
#include "platform/serial_ports.h"
#include "updater/dialog/updater_texts.h"

namespace {
constexpr std::uint16_t usb_cable_vendor_id = 0x0403;

// The ports of the platform's listing, the one the configuration program uses too, by path.
std::vector<UpdaterPort> system_ports()
{
    std::vector<UpdaterPort> ports;
    for (const SerialPortInfo& info : list_serial_ports())
        ports.push_back({QString::fromStdString(info.location.empty() ? "/dev/" + info.name : info.location),
                         info.usb_vendor_id == usb_cable_vendor_id});
    return ports;
}
} // namespace

UpdaterSeams system_updater_seams()
{
    UpdaterSeams seams;
    seams.list_ports = system_ports;
    seams.pick_file = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QString::fromUtf8(updater_text::file_filter));
    };
    seams.show_message = [](QWidget* parent, const QString& text) {
        QMessageBox::warning(parent, QString::fromUtf8(updater_text::message_caption), text, QMessageBox::Ok);
    };
    seams.make_link = [] { return std::make_unique<CComPortLink>(); };
    return seams;
}
