// about_dlg.cpp - the updater's About box. Window thread only.
#include "updater/dialog/about_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "updater/dialog/dialog_units.h"
#include "updater/dialog/updater_texts.h"

// The name and the notice beside OK, as the design places them; the box grows to fit its texts.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("about_dialog");
    setWindowTitle(QString::fromUtf8(updater_text::about_caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const DialogUnits du(font());

    auto* name = new QLabel(QString::fromUtf8(updater_text::about_name) + QString::fromUtf8(updater_text::version), this);
    name->setObjectName("about_name");
    auto* notice = new QLabel(QString::fromUtf8(updater_text::about_notice), this);
    notice->setObjectName("about_notice");
    auto* ok = new QPushButton(QString::fromUtf8(updater_text::ok), this);
    ok->setObjectName("about_ok");
    ok->setDefault(true);
    ok->setMinimumSize(du.size(50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.x(40), du.y(7), du.x(7), du.y(7));
    grid->setHorizontalSpacing(du.x(19));
    grid->addWidget(name, 0, 0);
    grid->addWidget(notice, 1, 0);
    grid->addWidget(ok, 0, 1, Qt::AlignTop);
    setFixedSize(du.size(235, 55).expandedTo(minimumSizeHint()));
}
