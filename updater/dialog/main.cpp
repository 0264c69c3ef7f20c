// main.cpp - LumexaUpdate: the firmware updater's one dialog. It takes no arguments of its own
// and stores no settings; it returns 0 when the dialog closes.
#include <QApplication>

#include "platform/qt/qt_serial_ports.h"
#include "platform/serial_ports.h"
#include "updater/dialog/pic32_ubl_dlg.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    install_serial_port_lister(qt_serial_ports);   // the configuration program's listing too
    CPIC32UBLDlg dialog;
    dialog.exec();
    install_serial_port_lister(nullptr);
    return 0;
}
