// notification_editor.cpp - the notification editor. Window thread only.
// It is application-modal, so no opener can be reached while it is open.
#include "editor/dialogs/notification_editor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/parts/notification_grids.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/control_texts.h"

// The one notification editor, cleared by its destructor only while it still points here.
NotificationEditor* sendreqwindow = nullptr;

namespace {

constexpr int editor_width = 435;
// The size is reapplied at each opening, so a size the user dragged to last time is not kept.
constexpr int editor_height = 459;

} // namespace

NotificationEditor::NotificationEditor(QWidget* parent) : QDialog(parent)
{
    sendreqwindow = this;
    setObjectName(QStringLiteral("sendreqwindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // Application-modal, so every other window is blocked while a block is edited.
    setWindowModality(Qt::ApplicationModal);
    build_controls();
}

NotificationEditor::~NotificationEditor()
{
    if (sendreqwindow == this) sendreqwindow = nullptr;
}

void NotificationEditor::build_controls()
{
    set_text_key(this, QStringLiteral("Tsendreqwindow.caption"));
    resize(editor_width, editor_height);
    auto* layout = new QVBoxLayout(this);

    req_caption = new QLabel(this);
    req_caption->setObjectName(QStringLiteral("req_caption"));
    req_caption->setTextFormat(Qt::PlainText);
    req_caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(req_caption);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* box = new QVBoxLayout(GroupBox1);
    // The three grids are made inside NotificationGrids with these object names. The editor keeps
    // direct pointers to them for loading, storing and the editing check.
    grids = new NotificationGrids({"inputs_sendgrid_viol", "inputs_sendtext_viol", "inputs_sendseq_viol"}, GroupBox1);
    inputs_sendgrid_viol = grids->recipients;
    inputs_sendtext_viol = grids->text;
    inputs_sendseq_viol = grids->sequence;
    // The sequence grid asks this editor which cell editor each cell uses.
    inputs_sendseq_viol->set_editor_query(
        [this](int column, int row) { return inputs_sendseq_violGetEditorType(column, row); });
    // A check toggled in the text grid is forwarded to the grids, which change the sequence grid
    // to match.
    connect(inputs_sendtext_viol, &SettingsGrid::check_toggled, this, &NotificationEditor::inputs_sendtext_violCheckBoxClick);
    grids->declare_texts("Tsendreqwindow");
    box->addWidget(grids);
    layout->addWidget(GroupBox1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    set_text_key(BitBtn1, QStringLiteral("Tsendreqwindow.BitBtn1"));
    // OK is the default button, so Enter presses it unless keyPressEvent swallows the key first.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &NotificationEditor::BitBtn1Click);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    set_text_key(BitBtn2, QStringLiteral("Tsendreqwindow.BitBtn2"));
    // Without autoDefault, focus on Cancel does not make Cancel the Enter target, so Enter still
    // means OK.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &NotificationEditor::BitBtn2Click);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void NotificationEditor::edit_notification(const QString& caption, NotificationBlock& block)
{
    // A call while the editor is already showing returns at once and leaves that block untouched.
    if (isVisible()) return;   // one block at a time
    req_caption->setText(caption);
    // edited_ is set before exec and cleared after it, so OK can store only while this call is
    // waiting.
    edited_ = &block;
    notification_block_to_grids(block, *inputs_sendgrid_viol, *inputs_sendtext_viol, *inputs_sendseq_viol);
    resize(editor_width, editor_height);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // exec runs a local event loop. The block changes during it only when BitBtn1Click stores the
    // grids.
    exec();
    edited_ = nullptr;
}

void NotificationEditor::BitBtn1Click()
{
    // The grids are stored back only while a block is being edited. accept() closes the dialog
    // either way.
    if (edited_)
        notification_block_from_grids(*edited_, *inputs_sendgrid_viol, *inputs_sendtext_viol, *inputs_sendseq_viol);
    accept();
}

// Calls the base reject, not the override. The override calls this method, so calling it here
// would recurse endlessly.
void NotificationEditor::BitBtn2Click() { QDialog::reject(); }

void NotificationEditor::inputs_sendtext_violCheckBoxClick(int column, int row, bool checked)
{
    grids->toggle_sequence(column, row, checked);
}

CellEditor NotificationEditor::inputs_sendseq_violGetEditorType(int column, int row)
{
    return photo_sequence_editor(column, row);
}

// Escape and the close box route through BitBtn2Click, so every cancel path behaves the same.
void NotificationEditor::reject() { BitBtn2Click(); }

bool NotificationEditor::cell_editor_open() const
{
    // True while any one of the three grids has a cell editor open.
    return inputs_sendgrid_viol->editing() || inputs_sendtext_viol->editing() || inputs_sendseq_viol->editing();
}

void NotificationEditor::keyPressEvent(QKeyEvent* event)
{
    // Both the main Return key and the keypad Enter key count.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && cell_editor_open()) {
        event->accept();   // Enter ends the cell's editing, it does not press OK
        return;
    }
    // Other keys, and Enter with no cell being edited, reach QDialog. There Enter presses OK and
    // Escape calls reject.
    QDialog::keyPressEvent(event);
}
