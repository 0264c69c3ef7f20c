// pic32_ubl_dlg.h - CPIC32UBLDlg, the updater's one window: connect to the device's bootloader,
// open a firmware file checked against the device, and run erase, programming, verification and
// start as one chain. Window thread only; the engine's worker reaches it through posted events,
// each carrying the number of the worker that made it, so calls from a stopped worker are dropped.
#pragma once
#include <array>
#include <memory>

#include <QDialog>
#include <QTimer>

#include "updater/core/boot_engine.h"
#include "updater/dialog/updater_seams.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CPIC32UBLDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPIC32UBLDlg(UpdaterSeams seams = system_updater_seams(), UpdaterSettings settings = {},
                          QWidget* parent = nullptr);
    ~CPIC32UBLDlg() override;

    void OnInitDialog();
    void InitControls();
    void OnBnClickedConnect();
    void OnBnClickedOpenFile();
    void OnBnClickedUpdate();
    // A reply or a missing reply from worker `worker`; dropped when that worker has been stopped.
    void OnBootResponse(const BootReply& reply, unsigned worker);
    void OnBootNoResponse(std::uint8_t code, unsigned worker);
    void OnTimer();
    void AppendLog(const QString& text);
    void AppendLogHex(std::uint16_t value);
    void ClearLog();
    void SaveRestoreButtons(int mode);   // 1 saves the buttons' enabled states, others restore them
    void OnSysCommand(int command);

    unsigned current_worker() const { return worker_number_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void customEvent(QEvent* event) override;   // the worker's reports

private:
    class PostedEvents;

    void build_controls();
    void bind();
    void start_worker();
    void stop_worker();
    void arm(std::uint8_t code, const CommandArming& arming);
    void chain_cannot_continue();
    void log_refusal(const QString& path, const FlshLoadResult& result);
    void disable_file_buttons();

    UpdaterSeams seams_;
    const UpdaterSettings settings_;
    std::unique_ptr<CBootEngine> engine_;
    std::unique_ptr<PostedEvents> worker_events_;
    unsigned worker_number_ = 0;   // the running worker's; moves on at every start and stop

    QPushButton* connect_button_ = nullptr;
    QPushButton* open_file_button_ = nullptr;
    QPushButton* update_button_ = nullptr;
    QLabel* com_label_ = nullptr;
    QComboBox* com_list_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    QPlainTextEdit* log_edit_ = nullptr;
    QTimer progress_timer_;

    bool connected_ = false;
    bool update_running_ = false;
    std::array<bool, 3> saved_buttons_{};   // connect, open file, update
};
