// pic32_ubl_dlg.cpp - the updater dialog's controls and handlers.
// Handlers turn a click or a reply into engine calls; the protocol lives in the engine.
#include "updater/dialog/pic32_ubl_dlg.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include "updater/dialog/about_dlg.h"
#include "updater/dialog/dialog_units.h"
#include "updater/dialog/updater_texts.h"

namespace {
// The updater's texts are UTF-8 literals, and this only converts them without any translation
// lookup.
QString tr8(const char* text) { return QString::fromUtf8(text); }

// OnSysCommand treats every command from this value through last_about_command as the About
// command, and contextMenuEvent passes this value.
constexpr int about_command = 16;   // the window-menu commands 16-31 open the About box
// Gives the port box a minimum width of this many characters, so a typical device path is not cut
// off.
constexpr int port_path_characters = 16;   // "/dev/ttyUSB0" and its like show whole
constexpr int last_about_command = 31;

// A word joiner after each '/' keeps a device path on one line of the log; a copy leaves them out.
constexpr QChar word_joiner{0x2060};
// The path is taken by value, so the caller's string stays unchanged. Each '/' becomes '/' plus a
// word joiner, so "/dev/ttyUSB0" gains two invisible characters that LogEdit strips again on copy.
QString unbreakable_path(QString path)
{
    return path.replace(QChar('/'), QString(QChar('/')) + word_joiner);
}

class LogEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Copy and drag both come through here. Qt takes ownership of the returned object, and the
    // plain text loses the word joiners that unbreakable_path added.
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(textCursor().selection().toPlainText().remove(word_joiner));
        return data;
    }
};
} // namespace

// One report of the worker, queued for the dialog's thread. Posted events, not queued functor
// calls: the worker then hands the event over and never touches it again, where a functor's shared
// slot object would be released on either thread behind Qt's own atomics, out of ThreadSanitizer's
// sight. Events still queued when the dialog is destroyed are dropped with it.
class BootReportEvent final : public QEvent {
public:
    // QEvent::User + 1 marks these reports, and customEvent passes every other type to QDialog.
    static constexpr QEvent::Type report_type = static_cast<QEvent::Type>(QEvent::User + 1);

    // The reply is copied into the event, so the worker's reference need not outlive the post.
    // no_response_code matters only when reply is null.
    BootReportEvent(unsigned worker, const BootReply* reply, std::uint8_t no_response_code)
        : QEvent(report_type), worker(worker), answered(reply != nullptr), no_response_code(no_response_code)
    {
        if (reply != nullptr)
            this->reply = *reply;
    }

    // Holds the worker number in force when the report was posted. The handlers drop the report
    // when it no longer equals worker_number_.
    const unsigned worker;
    const bool answered;
    BootReply reply;
    const std::uint8_t no_response_code;
};

// Posts the worker's reports to the dialog's thread.
class CPIC32UBLDlg::PostedEvents final : public BootEvents {
public:
    // The dialog pointer is not owned. Events are posted to it and delivered on the dialog's
    // thread.
    PostedEvents(CPIC32UBLDlg* dialog, unsigned worker) : dialog_(dialog), worker_(worker) {}

    // Runs on the worker's thread. postEvent takes ownership of the new event, so the worker keeps
    // no pointer to it.
    void on_boot_response(const BootReply& reply) override
    {
        QCoreApplication::postEvent(dialog_, new BootReportEvent(worker_, &reply, 0));
    }
    void on_boot_no_response(std::uint8_t code) override
    {
        QCoreApplication::postEvent(dialog_, new BootReportEvent(worker_, nullptr, code));
    }

private:
    CPIC32UBLDlg* dialog_;
    unsigned worker_;
};

// Runs on the dialog's thread, so the handlers below may touch widgets and state without a lock.
void CPIC32UBLDlg::customEvent(QEvent* event)
{
    if (event->type() != BootReportEvent::report_type)
        return QDialog::customEvent(event);
    const auto* report = static_cast<const BootReportEvent*>(event);
    if (report->answered)
        OnBootResponse(report->reply, report->worker);
    else
        OnBootNoResponse(report->no_response_code, report->worker);
}

// Members are built in declaration order. engine_ calls seams_.make_link() on the moved-into
// member, so seams_ must be declared before engine_.
CPIC32UBLDlg::CPIC32UBLDlg(UpdaterSeams seams, UpdaterSettings settings, QWidget* parent)
    : QDialog(parent), seams_(std::move(seams)), settings_(settings), engine_(std::make_unique<CBootEngine>(seams_.make_link()))
{
    // The controls must exist before bind connects their signals and before OnInitDialog fills and
    // enables them.
    build_controls();
    bind();
    OnInitDialog();
}

// Destroying the engine stops and joins the worker, closes the port and forgets the file; nothing
// is sent.
CPIC32UBLDlg::~CPIC32UBLDlg() { engine_.reset(); }

// The controls sit in a grid as the design places them; the dialog keeps the design's size when
// every control fits it at this font, and grows to fit otherwise. Its size is fixed either way.
void CPIC32UBLDlg::build_controls()
{
    setObjectName("CPIC32UBLDlg");
    setWindowTitle(tr8(updater_text::dialog_caption) + tr8(updater_text::version));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const DialogUnits du(font());

    // Turning off autoDefault keeps Enter from pressing these buttons. Widths are in dialog units
    // at a height of 14.
    auto button = [this, &du](const char* name, const char* text, int width) {
        auto* b = new QPushButton(tr8(text), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumSize(du.size(width, 14));
        return b;
    };
    connect_button_ = button("connect_button", updater_text::connect, 77);
    open_file_button_ = button("open_file_button", updater_text::open_file, 77);
    update_button_ = button("update_button", updater_text::update, 78);

    com_label_ = new QLabel(tr8(updater_text::com_label), this);
    com_label_->setObjectName("com_label");

    com_list_ = new QComboBox(this);
    com_list_->setObjectName("com_list");
    com_list_->setEditable(true);
    com_list_->setInsertPolicy(QComboBox::NoInsert);   // a typed path is used, not added
    // Together with the next line, this sizes the box for port_path_characters characters instead
    // of its longest item.
    com_list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    com_list_->setMinimumContentsLength(port_path_characters);
    com_label_->setBuddy(com_list_);

    progress_bar_ = new QProgressBar(this);
    progress_bar_->setObjectName("progress_bar");
    progress_bar_->setTextVisible(false);

    log_edit_ = new LogEdit(this);
    log_edit_->setObjectName("log_edit");
    log_edit_->setReadOnly(true);
    log_edit_->setMinimumSize(du.size(192, 100));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.x(7), du.y(6), du.x(7), du.y(7));
    grid->addWidget(connect_button_, 0, 0);
    grid->addWidget(com_label_, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(open_file_button_, 1, 0);
    grid->addWidget(com_list_, 1, 1);
    grid->addWidget(update_button_, 2, 0);
    grid->addWidget(progress_bar_, 3, 0, 1, 3);
    grid->addWidget(log_edit_, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    // The design is 211 x 223 dialog units. The layout's minimum hint wins in either dimension
    // where it is larger.
    setFixedSize(du.size(211, 223).expandedTo(minimumSizeHint()));
}

void CPIC32UBLDlg::bind()
{
    connect(connect_button_, &QPushButton::clicked, this, &CPIC32UBLDlg::OnBnClickedConnect);
    connect(open_file_button_, &QPushButton::clicked, this, &CPIC32UBLDlg::OnBnClickedOpenFile);
    connect(update_button_, &QPushButton::clicked, this, &CPIC32UBLDlg::OnBnClickedUpdate);
    // The timer only starts in OnBnClickedConnect, so the progress bar stays idle until then.
    connect(&progress_timer_, &QTimer::timeout, this, &CPIC32UBLDlg::OnTimer);
}

void CPIC32UBLDlg::OnInitDialog()
{
    // This registers the resources compiled into the static library, so the ":/updater/..." path
    // below resolves.
    Q_INIT_RESOURCE(updater);   // the icon lives in this static library
    setWindowIcon(QIcon(":/updater/lumexa_update.xpm"));
    InitControls();
}

void CPIC32UBLDlg::InitControls()
{
    // Ports are sorted by path, and the first USB cable port is preselected. For example,
    // "/dev/ttyS0" and a cable on "/dev/ttyUSB0" sort in that order, and index 1 is chosen.
    // Without a cable the first port is chosen, and with no ports the index is -1.
    std::vector<UpdaterPort> ports = seams_.list_ports();
    std::sort(ports.begin(), ports.end(), [](const UpdaterPort& a, const UpdaterPort& b) { return a.path < b.path; });
    const auto cable = std::find_if(ports.begin(), ports.end(), [](const UpdaterPort& p) { return p.usb_cable; });
    if (cable != ports.end())
        AppendLog(tr8(updater_text::cable_found) + unbreakable_path(cable->path));
    else
        AppendLog(tr8(updater_text::no_cable));

    // This resets the dialog to the unconnected state, where only Connect and the port list accept
    // input.
    connect_button_->setText(tr8(updater_text::connect));
    update_running_ = false;
    connected_ = false;

    com_list_->clear();
    for (const UpdaterPort& port : ports)
        com_list_->addItem(port.path);
    com_list_->setCurrentIndex(cable != ports.end() ? static_cast<int>(cable - ports.begin()) : (ports.empty() ? -1 : 0));

    open_file_button_->setEnabled(false);
    update_button_->setEnabled(false);
    connect_button_->setEnabled(true);
    com_list_->setEnabled(true);
}

void CPIC32UBLDlg::OnBnClickedConnect()
{
    // This is the disconnect path. Stopping the worker first means no armed command can be sent
    // after RUN.
    if (connected_) {
        // Stop the worker first, so nothing armed can follow the RUN frame, then send RUN once.
        connected_ = false;
        update_running_ = false;
        stop_worker();
        // RUN is written straight to the link as one encoded frame, not armed through
        // BuildCommand.
        engine_->WriteLink(encode_boot_frame(std::vector<std::uint8_t>{BOOT_CMD_RUN}));
        engine_->CloseLink();
        AppendLog(tr8(updater_text::disconnected));
        disable_file_buttons();
        connect_button_->setText(tr8(updater_text::connect));
        connect_button_->setEnabled(true);
        return;
    }

    AppendLog(tr8(updater_text::trying_bootloader));
    const QString device = com_list_->currentText();
    // The old worker stops before the link closes and reopens, so it never reads a port that is
    // changing.
    stop_worker();   // from here on nothing else reads the port
    engine_->CloseLink();
    const LinkOpenResult opened = engine_->OpenLink(device.toStdString(), settings_.baud_rate);
    if (!opened.opened()) {
        // A port that opened but could not be set up gets its own message. Every other failure
        // reads as "cannot open".
        const bool set_up = opened.status == LinkOpenStatus::cannot_set_up;
        seams_.show_message(this, tr8(set_up ? updater_text::cannot_set_up_port : updater_text::cannot_open_port));
        AppendLog(tr8(updater_text::reason_line).arg(device, QString::fromStdString(opened.reason)));
        return;
    }
    // Entering the bootloader is tried at most twice, and the second try runs only when the first
    // fails.
    const bool entered =
        enter_bootloader(engine_->link(), settings_.handshake) || enter_bootloader(engine_->link(), settings_.handshake);
    if (!entered) {
        // A bootloader started by hand with the jumper still answers the INFO that follows.
        for (const char* line : updater_text::start_by_hand)
            AppendLog(tr8(line));
    }
    // connected_ stays false until the INFO reply arrives in OnBootResponse. The start_worker call
    // must come before arm, so the reply carries the new worker number.
    start_worker();
    arm(BOOT_CMD_INFO, settings_.armings.info);
    progress_timer_.start(settings_.progress_interval);
    // The states are saved before the file buttons are disabled. A missing INFO reply restores
    // them through OnBootNoResponse.
    SaveRestoreButtons(1);
    disable_file_buttons();
}

void CPIC32UBLDlg::OnBnClickedOpenFile()
{
    // This snapshot is what a later reply or a failed arm restores.
    SaveRestoreButtons(1);
    const QString path = seams_.pick_file(this);
    // An empty path means no file was chosen, and the update stays disabled.
    if (path.isEmpty()) {
        AppendLog(tr8(updater_text::open_problem));
        update_button_->setEnabled(false);
        return;
    }
    const FlshLoadResult loaded = engine_->LoadFile(path.toStdString());
    if (!loaded.loaded()) {
        log_refusal(path, loaded);
        update_button_->setEnabled(false);
        return;
    }
    AppendLog(tr8(updater_text::file_opened));
    AppendLog(QString::fromStdString(engine_->FilePath().string()));
    // The version text is the file's bytes: invalid UTF-8 shows as U+FFFD, as plain text.
    AppendLog(tr8(updater_text::file_version).arg(QString::fromUtf8(engine_->FileVersionText())));
    // The product id from the file is compared with the one the bootloader's INFO reply stored
    // through SetProductId. A file whose version text is still the reader's initial "unknown" is
    // also refused.
    if (engine_->FileProductId() != engine_->GetProductId()) {
        AppendLog(tr8(updater_text::other_device));
        update_button_->setEnabled(false);
    } else if (engine_->FileVersionText() == "unknown") {
        AppendLog(tr8(updater_text::bad_file));
        update_button_->setEnabled(false);
    } else {
        update_button_->setEnabled(true);
    }
}

void CPIC32UBLDlg::OnBnClickedUpdate()
{
    // The chain runs ERASE, then PROGRAM, then CRC. Each step is armed from the previous reply
    // only while update_running_ stays true.
    SaveRestoreButtons(1);
    disable_file_buttons();
    update_running_ = true;
    arm(BOOT_CMD_ERASE, settings_.armings.erase);
}

void CPIC32UBLDlg::OnBootResponse(const BootReply& reply, unsigned worker)
{
    // Reports from a worker that has since been stopped or replaced are ignored.
    if (worker != worker_number_)
        return;
    switch (reply.code) {
    case BOOT_CMD_INFO: {
        // The log is cleared only on the first INFO after connecting. A later INFO while connected
        // just appends.
        if (!connected_) {
            ClearLog();
            AppendLog(tr8(updater_text::connected));
        }
        const BootInfoReply info = reply.info();
        // A product id beyond the name table shows the name at index 0.
        const char* name = info.product_id < updater_text::product_names.size()
                               ? updater_text::product_names[info.product_id]
                               : updater_text::product_names[0];
        AppendLog(tr8(updater_text::bootloader_version)
                      .arg(static_cast<std::int8_t>(info.major))
                      .arg(static_cast<std::int8_t>(info.minor))
                      .arg(tr8(name)));
        engine_->SetProductId(info.product_id);
        open_file_button_->setEnabled(true);
        connect_button_->setText(tr8(updater_text::disconnect));
        connected_ = true;
        com_list_->setEnabled(false);
        break;
    }
    case BOOT_CMD_ERASE:
        AppendLog(tr8(updater_text::start_programming));
        AppendLog(tr8(updater_text::keep_power));
        // update_running_ is false once a disconnect or a missing reply has ended the chain. The
        // chain then stops here, and the saved buttons come back.
        if (update_running_)
            arm(BOOT_CMD_PROGRAM, settings_.armings.program);
        else
            SaveRestoreButtons(0);
        break;
    case BOOT_CMD_PROGRAM:
        AppendLog(tr8(updater_text::programmed));
        if (update_running_)
            arm(BOOT_CMD_CRC, settings_.armings.crc);
        else
            SaveRestoreButtons(0);
        break;
    case BOOT_CMD_CRC: {
        // QString::number with base 16 prints lowercase hex with no padding, so 0x0A3F shows as
        // "a3f".
        const std::uint16_t device_crc = reply.crc();
        const std::uint16_t file_crc = engine_->GetFileCrc();
        AppendLog(tr8(updater_text::received_crc));
        AppendLogHex(device_crc);
        AppendLog(tr8(updater_text::file_crc));
        AppendLogHex(file_crc);
        AppendLog(tr8(updater_text::crc_end));
        AppendLog(tr8(device_crc == file_crc ? updater_text::verified : updater_text::verify_failed));
        update_running_ = false;
        // RUN goes out after a failed verification too: the device can still be recovered with
        // the jumper PR.
        engine_->BuildCommand(BOOT_CMD_RUN, 1, 10);
        AppendLog(tr8(updater_text::remove_jumper));
        AppendLog(tr8(updater_text::finished));
        SaveRestoreButtons(0);
        break;
    }
    default:
        break;
    }
    // Without a successful INFO, the file buttons must stay off whatever the reply.
    if (!connected_)
        disable_file_buttons();
}

void CPIC32UBLDlg::OnBootNoResponse(std::uint8_t code, unsigned worker)
{
    if (worker != worker_number_)
        return;
    update_running_ = false;
    // Only codes in the numeric range INFO through CRC log a missing reply and restore the
    // buttons. Any other code only ends the update chain.
    if (code >= BOOT_CMD_INFO && code <= BOOT_CMD_CRC) {
        AppendLog(tr8(updater_text::no_reply));
        SaveRestoreButtons(0);
    }
    if (!connected_)
        disable_file_buttons();
}

void CPIC32UBLDlg::OnTimer()
{
    // The bar's current values go in first, so GetProgress can leave either one unchanged. The
    // range is then set before the value, so the value is not clamped to an old maximum.
    int position = progress_bar_->value();
    int range = progress_bar_->maximum();
    engine_->GetProgress(position, range);
    progress_bar_->setRange(0, range);
    progress_bar_->setValue(position);
}

void CPIC32UBLDlg::AppendLog(const QString& text)
{
    // CRLF is turned into LF so a text's line ends do not double. The cursor moves to the end
    // because a user's click may have moved it.
    QString line = text;
    line.replace("\r\n", "\n");
    log_edit_->moveCursor(QTextCursor::End);
    log_edit_->insertPlainText(line + '\n');
    log_edit_->verticalScrollBar()->setValue(log_edit_->verticalScrollBar()->maximum());
}

// No line end is added. The value and the next AppendLog's text share one line, as the CRC lines
// in OnBootResponse show.
void CPIC32UBLDlg::AppendLogHex(std::uint16_t value)
{
    log_edit_->moveCursor(QTextCursor::End);
    log_edit_->insertPlainText(QString::number(value, 16));
    log_edit_->verticalScrollBar()->setValue(log_edit_->verticalScrollBar()->maximum());
}

void CPIC32UBLDlg::ClearLog() { log_edit_->clear(); }

void CPIC32UBLDlg::SaveRestoreButtons(int mode)
{
    // This array's order pairs each saved_buttons_ index with the same button each time. Mode 1
    // saves the states, and any other mode restores them.
    QPushButton* const buttons[] = {connect_button_, open_file_button_, update_button_};
    for (std::size_t i = 0; i < saved_buttons_.size(); ++i) {
        if (mode == 1)
            saved_buttons_[i] = buttons[i]->isEnabled();
        else
            buttons[i]->setEnabled(saved_buttons_[i]);
    }
}

void CPIC32UBLDlg::OnSysCommand(int command)
{
    if (command >= about_command && command <= last_about_command) {
        CAboutDlg about(this);
        about.exec();
    }
}

// Linux offers no window menu to extend, so the About item sits in a context menu (right click or
// the menu key).
void CPIC32UBLDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* about = menu.addAction(tr8(updater_text::about_menu));
    // exec runs its own event loop and returns the chosen action, or null when the menu is
    // dismissed.
    if (menu.exec(event->globalPos()) == about)
        OnSysCommand(about_command);
}

void CPIC32UBLDlg::start_worker()
{
    // The number goes up before PostedEvents is built, so the new worker's reports carry it.
    // Replacing worker_events_ destroys the previous object, so the previous worker must already
    // be stopped, as OnBnClickedConnect ensures.
    ++worker_number_;
    worker_events_ = std::make_unique<PostedEvents>(this, worker_number_);
    engine_->StartWorker(worker_events_.get());
}

void CPIC32UBLDlg::stop_worker()
{
    engine_->StopWorker();
    // Reports still queued from the stopped worker now carry an older number and are dropped.
    ++worker_number_;   // calls still queued from the stopped worker no longer match
}

void CPIC32UBLDlg::arm(std::uint8_t code, const CommandArming& arming)
{
    // When the engine cannot build the command, the chain ends and the buttons come back, rather
    // than waiting for a reply that never comes.
    if (!engine_->BuildCommand(code, arming.tries, arming.timeout_ms))
        chain_cannot_continue();
}

// The load checks should prevent it, but the buttons must never stay disabled.
void CPIC32UBLDlg::chain_cannot_continue()
{
    AppendLog(tr8(updater_text::bad_file));
    update_running_ = false;
    SaveRestoreButtons(0);
}

void CPIC32UBLDlg::log_refusal(const QString& path, const FlshLoadResult& result)
{
    auto with_line = [&](const QString& reason) {
        return result.line > 0 ? tr8(updater_text::refused_line).arg(result.line).arg(reason) : reason;
    };
    switch (result.status) {
    case FlshLoadStatus::loaded:
        return;
    case FlshLoadStatus::cannot_open:
        AppendLog(tr8(updater_text::open_problem));
        AppendLog(tr8(updater_text::reason_line)
                      .arg(path, QString::fromStdString(result.reason)));
        return;
    case FlshLoadStatus::too_large:
        AppendLog(tr8(updater_text::bad_file));
        AppendLog(tr8(updater_text::file_too_large));
        return;
    case FlshLoadStatus::bad_record:
        AppendLog(tr8(updater_text::bad_file));
        AppendLog(with_line(tr8(updater_text::bad_record)));
        return;
    case FlshLoadStatus::address_out_of_range:
        AppendLog(tr8(updater_text::bad_file));
        // The address shows as uppercase hex without a prefix, so 0x9E000000 reads "9E000000".
        AppendLog(with_line(tr8(updater_text::address_outside).arg(QString::number(result.address, 16).toUpper())));
        return;
    case FlshLoadStatus::first_line_not_record:
        AppendLog(tr8(updater_text::bad_file));
        AppendLog(with_line(tr8(updater_text::first_line_not_record)));
        return;
    case FlshLoadStatus::bad_crc_line:
        AppendLog(tr8(updater_text::bad_file));
        AppendLog(with_line(tr8(updater_text::bad_crc_line)));
        return;
    case FlshLoadStatus::no_data_records:
        AppendLog(tr8(updater_text::bad_file));
        AppendLog(tr8(updater_text::no_data_records));
        return;
    }
}

// This is used whenever the dialog is or becomes unconnected. Neither file action makes sense
// without a bootloader.
void CPIC32UBLDlg::disable_file_buttons()
{
    open_file_button_->setEnabled(false);
    update_button_->setEnabled(false);
}
