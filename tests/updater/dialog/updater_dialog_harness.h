// updater_dialog_harness.h - the updater dialog on a pseudo-terminal with the emulated device on
// its master side: an injected port list, file picker and message sink, controls found by their
// object names, the log read as plain text, and waits for a log line with a deadline.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <sys/ioctl.h>

#include "support/emulated_bootloader.h"
#include "support/fd_byte_link.h"
#include "support/pseudo_terminal.h"
#include "updater/dialog/pic32_ubl_dlg.h"

using namespace std::chrono_literals;

class UpdaterDialogHarness {
public:
    // cable: the pty is listed as the USB cable; listed: the pty is in the port list at all.
    explicit UpdaterDialogHarness(bool listed = true, bool cable = true, UpdaterSettings settings = quick_settings())
        : master_(pty_.master()), device(master_, steady_updater_clock())
    {
        UpdaterSeams seams;
        seams.list_ports = [this, listed, cable] {
            std::vector<UpdaterPort> ports{{"/dev/ttyS9", false}};
            if (listed)
                ports.push_back({QString::fromStdString(pty_.slave_path()), cable});
            return ports;
        };
        seams.pick_file = [this](QWidget*) { return picked; };
        seams.show_message = [this](QWidget*, const QString& text) { messages.push_back(text); };
        seams.make_link = [] { return std::make_unique<CComPortLink>(); };
        // Not shown: painting would start Qt's raster threads, which ThreadSanitizer cannot see
        // into; the controls work the same.
        dialog = std::make_unique<CPIC32UBLDlg>(seams, settings);
    }
    ~UpdaterDialogHarness()
    {
        dialog.reset();
        device.stop();
    }

    // The device answers at once; the handshake gives up quickly when it is already in its
    // bootloader, and INFO is resent soon when its first frame came during the reboot.
    static UpdaterSettings quick_settings()
    {
        UpdaterSettings settings;
        settings.handshake = {20, 20};
        settings.armings.info = {30, 100};
        return settings;
    }

    template <typename T = QPushButton>
    T* control(const char* name) const
    {
        return dialog->findChild<T*>(name);
    }
    void click(const char* name) { control(name)->click(); }
    // The log as a user reads and copies it: without the word joiners that keep a path on one line.
    QString log() const { return control<QPlainTextEdit>("log_edit")->toPlainText().remove(QChar(0x2060)); }
    bool wait_for_log(const QString& text, std::chrono::milliseconds limit = 15s)
    {
        return QTest::qWaitFor([&] { return log().contains(text); }, static_cast<int>(limit.count()));
    }
    bool enabled(const char* name) const { return control(name)->isEnabled(); }
    std::string slave_path() const { return pty_.slave_path(); }

    void start_device() { device.start(); }
    bool connect_and_wait()
    {
        click("connect_button");
        return QTest::qWaitFor([&] { return control("connect_button")->text() == "Rozłącz"; }, 15000) &&
               log().startsWith("Jest połączenie\n");
    }
    // Waits until the device has taken every byte the link wrote, then stops it so its log is
    // final.
    void settle_device()
    {
        const bool drained = QTest::qWaitFor([&] {
            int queued = 0;
            return ::ioctl(pty_.master(), FIONREAD, &queued) == 0 && queued == 0;
        }, 2000);
        EXPECT_TRUE(drained);
        device.stop();
    }
    std::size_t frames_of(std::uint8_t code) const
    {
        std::size_t n = 0;
        for (const auto& frame : device.frames())
            n += !frame.handshake_block && frame.code == code;
        return n;
    }

private:
    PseudoTerminal pty_;
    FdByteLink master_;

public:
    EmulatedBootloader device;
    std::unique_ptr<CPIC32UBLDlg> dialog;
    QString picked;
    std::vector<QString> messages;
};
