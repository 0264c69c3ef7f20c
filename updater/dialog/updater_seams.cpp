// updater_seams.cpp - the system's port list, file picker and message box for the updater.
#include "updater/dialog/updater_seams.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSerialPortInfo>

#include "updater/dialog/updater_texts.h"

namespace {
constexpr quint16 usb_cable_vendor_id = 0x0403;

std::vector<UpdaterPort> system_ports()
{
    std::vector<UpdaterPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.systemLocation(),
                         info.hasVendorIdentifier() && info.vendorIdentifier() == usb_cable_vendor_id});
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
