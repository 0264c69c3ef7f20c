// main.cpp - LumexaUpdate: the firmware updater's one dialog. It takes no arguments of its own
// and stores no settings; it returns 0 when the dialog closes.
#include <QApplication>

#include "updater/dialog/pic32_ubl_dlg.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CPIC32UBLDlg dialog;
    dialog.exec();
    return 0;
}
