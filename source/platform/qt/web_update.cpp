// web_update.cpp - the web update's transfers over Qt Network. Window thread only.
// Qt ends a reply at its transfer time-out as "Operation canceled", so the user's own cancel is
// remembered: any other cancel is a stall. Qt's error texts are English only and may hold the
// address, which is never shown: they become a plain detail with the address taken out.
#include "platform/qt/web_update.h"

#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>
#include <cstring>

#include "platform/program_folder.h"

// One set of limits is shared by every WebUpdate and built on first use; make_request, check and
// download_next read it each time a transfer starts, so a change counts from the next transfer.
WebUpdateLimits& web_update_limits()
{
    static WebUpdateLimits limits;
    return limits;
}

namespace {

// Sent as the User-Agent header of every request that make_request builds.
const char* const user_agent = "TWebUpdate";

// The other fields keep their defaults; callers set status, line, control_error or target_problem
// afterwards where those apply.
UpdateFailure failure_of(UpdateFailureKind kind, std::string file = {}, std::string detail = {})
{
    UpdateFailure f;
    f.kind = kind;
    f.file = std::move(file);
    f.detail = std::move(detail);
    return f;
}

// Short English names used only in the log; a value outside the listed kinds falls through to an
// empty name.
const char* kind_name(UpdateFailureKind kind)
{
    switch (kind) {
    case UpdateFailureKind::no_address: return "no address";
    case UpdateFailureKind::address_invalid: return "address not valid";
    case UpdateFailureKind::address_not_https: return "address not https";
    case UpdateFailureKind::address_has_user: return "address with a user part";
    case UpdateFailureKind::unreachable: return "server unreachable";
    case UpdateFailureKind::certificate: return "certificate";
    case UpdateFailureKind::stalled: return "server stopped sending";
    case UpdateFailureKind::redirected: return "redirect";
    case UpdateFailureKind::http_status: return "http status";
    case UpdateFailureKind::too_large: return "too large";
    case UpdateFailureKind::cut_short: return "cut short";
    case UpdateFailureKind::network: return "network";
    case UpdateFailureKind::control_file: return "control file refused";
    case UpdateFailureKind::file_address: return "file address refused";
    case UpdateFailureKind::hash_mismatch: return "sha256 mismatch";
    case UpdateFailureKind::target_refused: return "target refused";
    case UpdateFailureKind::staging_failed: return "staging failed";
    case UpdateFailureKind::apply_failed: return "apply failed, rolled back";
    case UpdateFailureKind::restore_failed: return "apply failed, roll-back incomplete";
    }
    return "";
}

// For example, an http_status failure on file a.bin with status 404 gives "failed: http status
// a.bin status 404"; status and line appear only when non-zero, and the detail text never reaches
// this line.
std::string log_line_of(const UpdateFailure& f)
{
    std::string line = std::string("failed: ") + kind_name(f.kind);
    if (!f.file.empty()) line += " " + f.file;
    if (f.status) line += " status " + std::to_string(f.status);
    if (f.line) line += " line " + std::to_string(f.line);
    return line;
}

// Errors meaning no connection to the server was made; transfer_failure reports these as
// unreachable rather than as a general network failure.
bool is_unreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:   // no route to the host
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

// The folder a control file lies in: its path up to and with the last '/'.
QString folder_of(const QUrl& url)
{
    const QString path = url.path();
    // For the path /pub/app/update.txt the last '/' is at index 8, so left(9) gives /pub/app/, the
    // prefix every file's path must start with in download_next.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// QByteArray::toHex writes lower-case digits, and file_arrived compares this text as it stands
// with the control file's sha256 field.
std::string hex_of(const QByteArray& digest) { return digest.toHex().toStdString(); }

// Joins the first count numbers with dots, e.g. numbers 2, 1, 7 with count 3 give "2.1.7"; used
// for the log line of a check.
std::string text_of(const FileVersion& version)
{
    std::string text;
    for (std::size_t k = 0; k < version.count; ++k) {
        if (k) text += '.';
        text += std::to_string(version.numbers[k]);
    }
    return text;
}

} // namespace

WebUpdate::WebUpdate(QObject* parent, const QList<QSslCertificate>& extra_ca_certificates)
    : QObject(parent),
      extra_ca_certificates_(extra_ca_certificates),
      log_(program_folder() / check_log_name),
      calls_(&system_update_file_calls())
{
    setObjectName(QStringLiteral("WebUpdate"));
    // Redirects are manual on the manager and again on each request, so a 3xx answer reaches
    // transfer_failure as a status and ends as redirected.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// stop drops any transfer and the staging folder without emitting a signal.
WebUpdate::~WebUpdate() { stop(); }

void WebUpdate::set_log_file(const std::filesystem::path& file) { log_.set_file(file); }

const std::filesystem::path& WebUpdate::log_file() const { return log_.file(); }

// A null pointer restores the system's calls, so calls_ is never null.
void WebUpdate::set_file_calls(UpdateFileCalls* calls) { calls_ = calls ? calls : &system_update_file_calls(); }

bool WebUpdate::busy() const { return state_ != State::idle; }

QNetworkRequest WebUpdate::make_request(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(user_agent));
    // Every request goes to the network and nothing is stored in a cache, so each check sees the
    // server's current control file.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The time-out is given to Qt in milliseconds; the default 30000 is thirty seconds without a
    // byte.
    request.setTransferTimeout(static_cast<int>(web_update_limits().transfer_timeout.count()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The extra certificates are added to the default configuration's CAs, not put in their place.
    if (!extra_ca_certificates_.isEmpty()) tls.addCaCertificates(extra_ca_certificates_);
    request.setSslConfiguration(tls);
    return request;
}

void WebUpdate::start_transfer(const QUrl& url, qint64 cap)
{
    // Every per-transfer flag is reset before the request, because transfer_failure and
    // take_arrived_bytes judge the reply by them; a flag left from the last file would misreport
    // the next. Callers connect readyRead and finished after this returns.
    url_ = url;
    cap_ = cap;
    received_ = 0;
    over_cap_ = false;
    cancelled_ = false;
    write_failed_ = false;
    write_error_ = 0;
    ssl_errors_.clear();
    body_.clear();
    reply_ = network_.get(make_request(url));
    // The errors are only collected, never ignored, so the handshake fails and transfer_failure
    // reports certificate with these texts.
    connect(reply_, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        for (const QSslError& e : errors) ssl_errors_ << e.errorString();
    });
    // A length announced over the cap ends the transfer before its body.
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // A length equal to the cap passes: with a cap of 1000, Content-Length 1000 is read while
        // 1001 aborts at once.
        if (length.isValid() && length.toLongLong() > cap_) {
            over_cap_ = true;
            reply_->abort();
        }
    });
}

// What ended the transfer, or nothing when it brought a whole answer with status 200.
std::optional<UpdateFailure> WebUpdate::transfer_failure() const
{
    const auto detail = [this](QString text) {
        // The address is never shown: take it, and the host, out of Qt's words.
        text.replace(url_.toString(QUrl::FullyEncoded), QStringLiteral("(address)"));
        text.replace(url_.toString(), QStringLiteral("(address)"));
        if (!url_.host().isEmpty()) text.replace(url_.host(), QStringLiteral("(host)"));
        return text.toStdString();
    };
    // Both a failed write and the cap abort the reply, which Qt then reports as cancelled, so
    // these two flags are tested before Qt's error.
    if (write_failed_) return failure_of(UpdateFailureKind::staging_failed, {}, std::strerror(write_error_));
    if (over_cap_) return failure_of(UpdateFailureKind::too_large);
    const QNetworkReply::NetworkError error = reply_->error();
    // The user's cancels are seen before; Qt's "Operation canceled" would read as one, so it is
    // not shown.
    if (error == QNetworkReply::OperationCanceledError) return failure_of(UpdateFailureKind::stalled);
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Checked before Qt's error, so even a whole body fails when the status is not 200; 301 / 100
    // is 3, giving redirected, while 404 or 500 give http_status.
    if (status.isValid() && status.toInt() != 200) {
        UpdateFailure f = failure_of(status.toInt() / 100 == 3 ? UpdateFailureKind::redirected : UpdateFailureKind::http_status);
        f.status = status.toInt();
        return f;
    }
    // A clean end with fewer bytes read than Content-Length is cut_short; one with no HTTP status
    // at all is reported as network.
    if (error == QNetworkReply::NoError) {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && received_ < length.toLongLong()) return failure_of(UpdateFailureKind::cut_short);
        if (!status.isValid()) return failure_of(UpdateFailureKind::network);
        return std::nullopt;
    }
    // Collected certificate errors win over whatever error Qt ends with.
    if (error == QNetworkReply::SslHandshakeFailedError || !ssl_errors_.isEmpty())
        return failure_of(UpdateFailureKind::certificate, {},
                          detail(ssl_errors_.isEmpty() ? reply_->errorString() : ssl_errors_.join(QStringLiteral("; "))));
    if (error == QNetworkReply::TimeoutError) return failure_of(UpdateFailureKind::stalled, {}, detail(reply_->errorString()));
    if (is_unreachable(error)) return failure_of(UpdateFailureKind::unreachable, {}, detail(reply_->errorString()));
    // The server closing after a status line came means the body stopped early; without a status
    // it falls to network.
    if (error == QNetworkReply::RemoteHostClosedError && status.isValid())
        return failure_of(UpdateFailureKind::cut_short, {}, detail(reply_->errorString()));
    return failure_of(UpdateFailureKind::network, {}, detail(reply_->errorString()));
}

std::optional<QByteArray> WebUpdate::take_arrived_bytes()
{
    // Once over the cap, every later call returns nothing, so no more bytes reach the body, the
    // hash or the staging file.
    if (over_cap_) return std::nullopt;
    if (!reply_->isOpen()) return QByteArray();   // aborted: nothing more to read
    QByteArray chunk = reply_->readAll();
    received_ += chunk.size();
    // With a cap of 100, 80 bytes read and a chunk of 30, received_ becomes 110, so this chunk is
    // dropped and the reply aborted.
    if (received_ <= cap_) return chunk;
    over_cap_ = true;
    reply_->abort();
    return std::nullopt;
}

void WebUpdate::drop_transfer()
{
    // reply_ is cleared and the reply disconnected before abort, because abort emits finished,
    // which would otherwise run control_file_arrived or file_arrived a second time; deleteLater
    // allows this to run inside the reply's own signal.
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

// Check ------------------------------------------------------------------------------------------

void WebUpdate::check(const std::string& address, const FileVersion& running)
{
    // A call while busy is dropped without a signal.
    if (busy()) return;
    state_ = State::checking;
    running_ = running;
    // Cleared at once, so run_update refuses until this check has found a newer version.
    offered_.reset();
    log_.write("checking for a newer version");
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    std::optional<UpdateFailureKind> refused;
    if (address.empty())
        refused = UpdateFailureKind::no_address;
    else if (!url.isValid() || url.host().isEmpty())
        refused = UpdateFailureKind::address_invalid;
    else if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        refused = UpdateFailureKind::address_not_https;
    else if (!url.userInfo().isEmpty())
        refused = UpdateFailureKind::address_has_user;
    if (refused) {
        // Still asynchronous, as every end of an operation is.
        QMetaObject::invokeMethod(this, [this, kind = *refused] {
            UpdateCheck c;
            c.failure = failure_of(kind);
            end_check(c);
        }, Qt::QueuedConnection);
        return;
    }
    control_url_ = url.adjusted(QUrl::NormalizePathSegments);
    start_transfer(control_url_, web_update_limits().control_file_bytes);
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        if (const std::optional<QByteArray> chunk = take_arrived_bytes()) body_ += *chunk;
    });
    connect(reply_, &QNetworkReply::finished, this, &WebUpdate::control_file_arrived);
}

void WebUpdate::control_file_arrived()
{
    // finished can come with bytes still unread; taking them first makes received_ complete before
    // it is compared with Content-Length.
    if (const std::optional<QByteArray> rest = take_arrived_bytes()) body_ += *rest;
    UpdateCheck c;
    // The reply is dropped before end_check, so no transfer is running when checked() is emitted.
    if (std::optional<UpdateFailure> f = transfer_failure()) {
        c.failure = *f;
        drop_transfer();
        return end_check(c);
    }
    drop_transfer();
    ControlFileResult parsed = parse_control_file(std::string_view(body_.constData(), static_cast<std::size_t>(body_.size())));
    if (!parsed.file) {
        c.failure = failure_of(UpdateFailureKind::control_file);
        c.failure.control_error = parsed.error;
        c.failure.line = parsed.line;
        return end_check(c);
    }
    // offered_ is kept only for a newer version, which is what run_update needs.
    const bool newer = is_newer(parsed.file->version, running_);
    log_.write("offered version " + parsed.file->version_text + ", running " + text_of(running_) + (newer ? ": newer" : ": not newer"));
    c.result = newer ? UpdateCheck::Result::newer : UpdateCheck::Result::not_newer;
    c.version = parsed.file->version_text;
    if (newer) {
        c.files = parsed.file->files;
        offered_ = std::move(parsed.file);
    }
    end_check(c);
}

void WebUpdate::end_check(UpdateCheck check)
{
    // Only failures are logged here; a version found was logged above.
    if (check.result == UpdateCheck::Result::failed) log_.write(log_line_of(check.failure));
    // Idle before the signal, so a slot connected to checked() can call run_update at once.
    state_ = State::idle;
    emit checked(check);
}

// Update -----------------------------------------------------------------------------------------

void WebUpdate::run_update()
{
    // end_run clears offered_, so every run needs a check of its own that found a newer version.
    if (busy() || !offered_) return;
    state_ = State::downloading;
    log_.write("updating to version " + offered_->version_text);
    std::vector<std::string> names;
    for (const ControlEntry& e : offered_->files) names.push_back(e.name);
    // Every target is planned before any byte is downloaded; a refused one fails the run, naming
    // plan_.name, and nothing is fetched.
    plan_ = plan_update(program_folder(), names, program_file());
    if (plan_.problem != TargetProblem::none) {
        UpdateFailure f = failure_of(UpdateFailureKind::target_refused, plan_.name);
        f.target_problem = plan_.problem;
        // Queued, so finished() comes after run_update has returned, as at every other end.
        QMetaObject::invokeMethod(this, [this, f] { fail_run(f); }, Qt::QueuedConnection);
        return;
    }
    staging_ = UpdateStaging::create(program_folder(), *calls_);
    if (!staging_) {
        // errno is captured right after create fails, before any later call can change it.
        const UpdateFailure f = failure_of(UpdateFailureKind::staging_failed, {}, std::strerror(errno));
        QMetaObject::invokeMethod(this, [this, f] { fail_run(f); }, Qt::QueuedConnection);
        return;
    }
    // file_index_ picks both the control file's entry and the plan target at the same position,
    // one file at a time.
    file_index_ = 0;
    download_next();
}

void WebUpdate::download_next()
{
    const ControlEntry& entry = offered_->files[file_index_];
    const QUrl url = control_url_.resolved(QUrl(QString::fromStdString(entry.name)));
    if (url.scheme() != control_url_.scheme() || url.host() != control_url_.host() || url.port() != control_url_.port()
        || !url.path().startsWith(folder_of(control_url_)) || url.hasQuery() || url.hasFragment())
        return fail_run(failure_of(UpdateFailureKind::file_address, entry.name));
    if (!staging_->begin_file(file_index_, plan_.plan.targets[file_index_].mode))
        return fail_run(failure_of(UpdateFailureKind::staging_failed, entry.name, std::strerror(errno)));
    // The hash starts again for each file, so it covers only that file's bytes.
    hash_.reset();
    start_transfer(url, web_update_limits().file_bytes);
    const QString name = QString::fromStdString(entry.name);
    const int number = static_cast<int>(file_index_) + 1;
    const int count = static_cast<int>(offered_->files.size());
    // The first progress for a file comes before any data, with -1 as its length.
    emit progress(name, number, count, 0, -1);
    connect(reply_, &QNetworkReply::readyRead, this, &WebUpdate::file_data_arrived);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this, name, number, count](qint64 received, qint64 total) {
        emit progress(name, number, count, received, total);
    });
    connect(reply_, &QNetworkReply::finished, this, &WebUpdate::file_arrived);
}

// Each chunk goes to the staging file and the hash at once, so a file never sits in memory.
void WebUpdate::file_data_arrived()
{
    // After a failed write, later bytes go neither to the hash nor to the staging file.
    if (!reply_ || write_failed_) return;
    const std::optional<QByteArray> chunk = take_arrived_bytes();
    if (!chunk) return;
    hash_.addData(*chunk);
    if (!staging_->write(std::span(reinterpret_cast<const std::uint8_t*>(chunk->constData()), static_cast<std::size_t>(chunk->size())))) {
        write_failed_ = true;
        // errno is saved before abort; the finished handler then reports staging_failed through
        // transfer_failure.
        write_error_ = errno;
        reply_->abort();
    }
}

void WebUpdate::file_arrived()
{
    // Takes the bytes that arrived with finished before the transfer is judged.
    file_data_arrived();
    const std::string name = offered_->files[file_index_].name;
    // Tested before transfer_failure, because the abort from cancel ends as Qt's cancel, which
    // transfer_failure would read as stalled; a cancel is logged but is not a failure.
    if (cancelled_) {
        drop_transfer();
        log_.write("cancelled during " + name);
        staging_.reset();
        UpdateRun run;
        run.result = UpdateRun::Result::cancelled;
        return end_run(run);
    }
    if (std::optional<UpdateFailure> f = transfer_failure()) {
        drop_transfer();
        f->file = name;
        return fail_run(*f);
    }
    drop_transfer();
    // The staged file is closed before its hash is compared, and a failed close fails the run.
    if (!staging_->end_file()) return fail_run(failure_of(UpdateFailureKind::staging_failed, name, std::strerror(errno)));
    const bool matches = hex_of(hash_.result()) == offered_->files[file_index_].sha256;
    log_.write("file " + name + " " + std::to_string(received_) + " bytes, sha256 " + (matches ? "ok" : "mismatch"));
    if (!matches) return fail_run(failure_of(UpdateFailureKind::hash_mismatch, name));
    // The next transfer starts asynchronously, so each file ends in its own finished call rather
    // than deeper in this one.
    if (++file_index_ < offered_->files.size()) return download_next();

    // Every file has arrived and matched: the apply runs on local files only, without messages.
    const ApplyOutcome outcome = apply_update(plan_.plan, *staging_, *calls_, log_);
    switch (outcome.result) {
    case ApplyResult::applied: {
        staging_.reset();
        UpdateRun run;
        run.result = UpdateRun::Result::applied;
        run.version = offered_->version_text;
        log_.write("version " + run.version + " installed");
        return end_run(run);
    }
    case ApplyResult::rolled_back:
        staging_.reset();
        return fail_run(failure_of(UpdateFailureKind::apply_failed, outcome.failed_name,
                                   outcome.error ? std::strerror(outcome.error) : std::string()));
    case ApplyResult::roll_back_failed:
        staging_.reset();   // taken over by the journal: the files stay for the next start
        return fail_run(failure_of(UpdateFailureKind::restore_failed, outcome.failed_name));
    }
}

// Releases any transfer and the staging folder before logging and signalling, so every failure
// path ends the same way whatever is still running.
void WebUpdate::fail_run(UpdateFailure failure)
{
    drop_transfer();
    staging_.reset();
    log_.write(log_line_of(failure));
    UpdateRun run;
    run.failure = std::move(failure);
    end_run(run);
}

void WebUpdate::end_run(UpdateRun run)
{
    // Idle and with no offer before the signal, so a slot can start a new check at once.
    state_ = State::idle;
    offered_.reset();
    emit finished(run);
}

void WebUpdate::cancel()
{
    // Only a download can be cancelled; a check or a call while idle does nothing.
    if (!reply_ || state_ != State::downloading) return;
    cancelled_ = true;
    reply_->abort();   // finished() comes now, as cancelled
}

void WebUpdate::stop()
{
    // No signal follows; offered_ is cleared too, so a later run_update needs a new check.
    drop_transfer();
    staging_.reset();
    offered_.reset();
    state_ = State::idle;
}
