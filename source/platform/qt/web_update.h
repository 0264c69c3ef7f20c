// web_update.h - WebUpdate: the program's web update over Qt Network. It fetches the control file
// from the configured address, says whether it offers a newer version, and on request downloads
// every file it names into a staging folder, checks each one's SHA-256 and installs them all or
// none (platform/web_update/update_apply.h). Window thread only; every operation is
// asynchronous and ends with a signal, so the window keeps handling messages.
//
// Only https: TLS 1.2 or later, the peer always verified against the system's trust store (plus
// the creator's extra CA certificates, which only tests pass); no redirect is followed, only
// status 200 counts, and every file lies in the control file's folder on the same host.
#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web_update/control_file.h"
#include "platform/web_update/update_apply.h"
#include "platform/web_update/update_log.h"

class QNetworkReply;

// The check's log, in the program's folder whatever the current folder (an update logs to
// update_log_name there).
inline constexpr const char* check_log_name = "WUPDATE.LOG";

// The limits of every transfer; tests shrink them.
struct WebUpdateLimits {
    // No byte for this long ends a transfer; it also bounds the time before the first byte.
    std::chrono::milliseconds transfer_timeout{30000};
    qint64 control_file_bytes = static_cast<qint64>(control_file_cap);
    qint64 file_bytes = 256LL * 1024 * 1024;
};
WebUpdateLimits& web_update_limits();

enum class UpdateFailureKind {
    no_address,         // the setting is empty
    address_invalid,    // not an address with a host
    address_not_https,
    address_has_user,   // a user or password part
    unreachable,        // host not found, connection refused, no route
    certificate,        // the TLS handshake or the certificate check failed
    stalled,            // nothing arrived for the transfer time-out
    redirected,         // a 3xx answer: redirects are not followed
    http_status,        // any other answer but 200
    too_large,          // over its cap
    cut_short,          // the connection ended before the announced length
    network,            // any other transfer error
    control_file,       // the control file breaks its rules
    file_address,       // a file's address leaves the control file's folder
    hash_mismatch,      // a file's SHA-256 is not the one the control file gives
    target_refused,     // a target cannot be replaced (before any download)
    staging_failed,     // the staging folder or a staged file could not be written
    apply_failed,       // a swap failed; everything was put back
    restore_failed,     // a swap failed and a file could not be put back
};

struct UpdateFailure {
    UpdateFailureKind kind = UpdateFailureKind::network;
    std::string file;                                   // the file concerned, or empty
    std::string detail;                                 // Qt's or the system's words, plain text
    int status = 0;                                     // http_status, redirected
    std::size_t line = 0;                               // control_file: the refused line, 0 when none
    ControlError control_error = ControlError::too_large;
    TargetProblem target_problem = TargetProblem::none;
};

struct UpdateCheck {
    enum class Result { newer, not_newer, failed } result = Result::failed;
    std::string version;                // newer: digits and dots only
    std::vector<ControlEntry> files;    // newer
    UpdateFailure failure;              // failed
};

struct UpdateRun {
    enum class Result { applied, failed, cancelled } result = Result::failed;
    std::string version;                // applied
    UpdateFailure failure;              // failed
};

class WebUpdate : public QObject {
    Q_OBJECT
public:
    WebUpdate(QObject* parent, const QList<QSslCertificate>& extra_ca_certificates);
    ~WebUpdate() override;

    // Log file check_log_name in the program's folder unless set.
    void set_log_file(const std::filesystem::path& file);
    const std::filesystem::path& log_file() const;
    void set_file_calls(UpdateFileCalls* calls);   // nullptr: the system's

    bool busy() const;

    // Fetches the control file and compares its version with `running`; ends with checked().
    void check(const std::string& address, const FileVersion& running);
    // After a check that found a newer version: downloads, verifies and applies; progress() on
    // the way, finished() at the end.
    void run_update();
    // The user's Cancel: the transfer ends, nothing is applied, finished() says cancelled.
    void cancel();
    // Ends whatever runs without a signal and removes its staging folder (the program closes).
    void stop();

signals:
    void checked(const UpdateCheck& check);
    // `expected` is -1 when the server sends no length.
    void progress(const QString& file, int number, int count, qint64 received, qint64 expected);
    void finished(const UpdateRun& run);

private:
    enum class State { idle, checking, downloading };

    QNetworkRequest make_request(const QUrl& url) const;
    void start_transfer(const QUrl& url, qint64 cap);
    std::optional<UpdateFailure> transfer_failure() const;
    // What has arrived, counted against the cap; nothing, and the transfer aborted, once over it.
    std::optional<QByteArray> take_arrived_bytes();
    void control_file_arrived();
    void download_next();
    void file_data_arrived();
    void file_arrived();
    void end_check(UpdateCheck check);
    void end_run(UpdateRun run);
    void fail_run(UpdateFailure failure);
    void drop_transfer();

    QNetworkAccessManager network_;
    QList<QSslCertificate> extra_ca_certificates_;
    UpdateLog log_;
    UpdateFileCalls* calls_;
    State state_ = State::idle;

    // The transfer running now.
    QNetworkReply* reply_ = nullptr;
    QUrl url_;
    qint64 cap_ = 0;
    qint64 received_ = 0;
    bool over_cap_ = false;
    bool cancelled_ = false;      // the user's cancel, not Qt's time-out
    bool write_failed_ = false;
    int write_error_ = 0;
    QStringList ssl_errors_;
    QByteArray body_;             // the control file

    // The last check, and the update running from it.
    QUrl control_url_;
    FileVersion running_;
    std::optional<ControlFile> offered_;
    PlanResult plan_;
    std::unique_ptr<UpdateStaging> staging_;
    std::size_t file_index_ = 0;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};
