#include "updater/dialog/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "updater/dialog/dialog_units.h"
#include "updater/dialog/updater_texts.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("about_dialog");
    setWindowTitle(QString::fromUtf8(updater_text::about_caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const DialogUnits du(font());
    setFixedSize(du.size(235, 55));

    auto* name = new QLabel(QString::fromUtf8(updater_text::about_name), this);
    name->setObjectName("about_name");
    name->setGeometry(du.rect(40, 10, 119, 8));
    auto* version = new QLabel(QString::fromUtf8(updater_text::about_version), this);
    version->setObjectName("about_version");
    version->setGeometry(du.rect(40, 26, 119, 8));
    auto* ok = new QPushButton(QString::fromUtf8(updater_text::ok), this);
    ok->setObjectName("about_ok");
    ok->setDefault(true);
    ok->setGeometry(du.rect(178, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
