// about_dlg.h - CAboutDlg, the updater's About box: the program's name, a notice and OK.
// Window thread only.
#pragma once
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
