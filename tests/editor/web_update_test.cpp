// web_update_test.cpp - "Sprawdź aktualizację" offscreen against the local HTTPS test server: the
// question and its Yes and No, the box without a newer version, the update with its restart, and
// the failure table: every way a server, the network or the disk can fail says why in an error
// box, never "no newer version", within the shrunk time-out, and leaves the program's folder
// byte for byte as it was, the current folder where it was and no program started.
#include <gtest/gtest.h>

#include <QAction>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "editor/shell/main_window.h"
#include "editor_fixture.h"
#include "editor/shell/web_update_window.h"
#include "platform/process_start.h"
#include "platform/program_folder.h"
#include "platform/program_settings.h"
#include "platform/qt/web_update.h"
#include "platform/text_fill.h"
#include "support/folder_snapshot.h"
#include "support/qt/https_test_server.h"
#include "support/sha256.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Server path of the control file's folder; offer() serves every file at this path plus its name.
const QString folder_path = QStringLiteral("/download/LumexaGSMManager/");
const QString control_path = folder_path + QStringLiteral("update.INF");
constexpr int box_wait_ms = 30000;   // an upper bound only; each wait ends as soon as the box shows
// A transfer that the server feeds ends long before its time-out, which leaves TLS under the
// sanitizers room on a loaded machine. A stall must run out: its rows wait a shorter time-out
// that still leaves the connection and its handshake room.
constexpr std::chrono::milliseconds fed_transfer_timeout = 10s;
// Stall rows wait this long instead of fed_transfer_timeout, which keeps each stall well under the
// 25 s bound the failure table checks.
constexpr std::chrono::milliseconds stall_timeout = 4s;

// The system's calls, but the nth rename fails.
class FailingRename final : public UpdateFileCalls {
public:
    // nth counts from 1: with 1 the first rename fails.
    explicit FailingRename(int nth) : nth_(nth) {}
    int rename(const char* from, const char* to) override
    {
        // The count is bumped before the compare and never reset, so only the nth call of the
        // object's whole life fails and every later call goes to the system again.
        if (++count_ == nth_) {
            // errno is set as a failing system call would set it, so the caller sees an I/O error.
            errno = EIO;
            return -1;
        }
        return UpdateFileCalls::rename(from, to);
    }

private:
    int nth_;
    int count_ = 0;
};

// The limits, settings and current folder are saved at construction, before SetUp changes them,
// and TearDown puts them back.
struct WebUpdateMenu : EditorTestWithData {
    const TestCertificates* certificates = test_certificates();
    WebUpdateLimits saved_limits = web_update_limits();
    ProgramSettings saved_settings = program_settings();
    fs::path saved_folder = fs::current_path();
    TempProgramFolder away;   // the current folder while the program runs
    // Optional so the failure table can replace it with a fresh server for each row, dropping
    // whatever an earlier row served.
    std::optional<HttpsTestServer> server;
    std::unique_ptr<MainWindow> window;
    // Counts the ways the program ends, built on the window after it exists.
    std::optional<ProgramEnds> ends;
    // Paths the window asked to start; the recorder set in SetUp fills it instead of starting a
    // process.
    std::vector<fs::path> started;

    void SetUp() override
    {
        ASSERT_NE(certificates, nullptr);
        set_program_folder(folder.path());   // the second TempProgramFolder moved it
        set_program_file(folder.path() / "LumexaGSMManager");
        // No proxy, so every request goes straight to the local test server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        web_update_limits().transfer_timeout = fed_transfer_timeout;
        folder.write("LumexaGSMManager", "old program");
        folder.write("LumexaUpdate", "old updater");
        // The executable bits let the update test check that a replaced program keeps 0755.
        fs::permissions(folder.path() / "LumexaGSMManager", fs::perms(0755));
        fs::permissions(folder.path() / "LumexaUpdate", fs::perms(0755));
        // Changed only after the program folder is written, so the tests can show that logs and
        // the restart use the program folder and not the current one.
        fs::current_path(away.path());
        server.emplace(certificates->server);
        window = start_main_window();
        // Only the test CA is trusted, so the untrusted and wrong-name certificates must fail.
        window->web_update_window->make_web_update({certificates->trusted_ca});
        // Reports started without launching anything, so a successful update can be checked
        // without a second process.
        window->web_update_window->start_updated_program = [this](const fs::path& program) {
            started.push_back(program);
            return StartResult::started;
        };
        ends.emplace(*window);
        use_address(server->url(control_path).toStdString());
        // Boxes from the window's start-up are dropped, so each test sees only its own.
        reporter.clear();
    }
    void TearDown() override
    {
        // The window goes first, so it is gone before the folder, limits and settings it used are
        // put back.
        window.reset();
        fs::current_path(saved_folder);
        web_update_limits() = saved_limits;
        install_program_settings(saved_settings);
        EditorTestWithData::TearDown();
    }

    // A fresh ProgramSettings holding only the address replaces the installed one; an empty
    // address is the "no address set" case.
    void use_address(const std::string& address)
    {
        ProgramSettings settings;
        settings.web_update_address = address;
        install_program_settings(settings);
    }
    // The control file for these files, each served beside it with its bytes.
    void offer(const std::vector<std::pair<std::string, std::string>>& files, const std::string& version = "1.8.3.0")
    {
        std::string control = "# LumexaGSMManager " + version + "\nversion " + version + "\n";
        for (const auto& [name, bytes] : files) {
            control += sha256_hex(std::string_view(bytes)) + "  " + name + "\n";
            server->serve(folder_path + QString::fromStdString(name), QByteArray::fromStdString(bytes));
        }
        // The control file is served after the loop, once it holds every file's line.
        server->serve(control_path, QByteArray::fromStdString(control));
    }
    void offer_texts_and_program() { offer({{"data/lang_strings.sil", "new texts"}, {"LumexaGSMManager", "new program"}}); }
    void serve_file(const std::string& name, const ServedAnswer& answer) { server->serve(folder_path + QString::fromStdString(name), answer); }

    // Yes to the question, then the program file's download stops after its first bytes, long
    // before the time-out; true once it has begun.
    bool start_a_download_that_waits()
    {
        web_update_limits().transfer_timeout = 10s;
        offer_texts_and_program();
        // The 100000-byte body is cut to 1000 bytes sent and the connection stays open, so the
        // program file's download hangs until the time-out or a cancel.
        serve_file("LumexaGSMManager", {.body = QByteArray(100000, 'p'), .body_bytes = 1000, .close_after = false});
        reporter.answer_next(true);
        window->update_check_action->trigger();
        // Three paths mean the control file, the texts and the program file have all been asked
        // for, so the hanging download has begun.
        return QTest::qWaitFor([this] { return server->paths().size() == 3; }, box_wait_ms);
    }
    // Clicks the menu item and waits until a box (not a question) is shown.
    bool click_and_wait_for_box()
    {
        window->update_check_action->trigger();
        // Questions are recorded apart from boxes, so the yes or no queued before the click does
        // not end this wait.
        return QTest::qWaitFor([this] { return !reporter.boxes().empty(); }, box_wait_ms);
    }
};

// One way an update can fail: stage sets it up after the loop's per-row reset, and reason is
// computed only then.
struct FailureRow {
    const char* name;
    std::function<void(WebUpdateMenu&)> stage;
    std::function<std::string()> reason;   // the key text the box must hold
    // False for failures before or instead of the question (unreachable server, bad address, bad
    // control file); such rows record no question and need no "unchanged" text.
    bool asks = true;                      // the failure comes after the question
};

// Expected text for a failure tied to one file: the in_file text filled with the name, followed by
// the keyed reason.
std::string in_file(const char* name, const char* key)
{
    return fill_text(text("WebUpdate.in_file"), {name}) + text(key);
}

} // namespace

TEST_F(WebUpdateMenu, YesReplacesTheFilesAndRestartsTheProgram)
{
    // data/added.txt is not in the folder beforehand, so it is created (checked for 0644 below)
    // while the program file is replaced and keeps 0755.
    offer({{"data/lang_strings.sil", "new texts"}, {"LumexaGSMManager", "new program"}, {"data/added.txt", "added"}});
    reporter.answer_next(true);
    window->update_check_action->trigger();
    // Checked right after the trigger, while the check is still running.
    EXPECT_FALSE(window->update_check_action->isEnabled());   // a second click while busy does nothing
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reporter.boxes().empty(); }, box_wait_ms));

    ASSERT_EQ(reporter.questions().size(), 1u);
    EXPECT_EQ(reporter.questions()[0].text, "Nowa wersja programu LumexaGSMManager 1.8.3.0 jest dostępna, czy uaktualnić?");
    EXPECT_EQ(reporter.questions()[0].caption, "Dostępna nowa wersja");
    EXPECT_EQ(reporter.questions()[0].icon, BoxIcon::question);
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Zainstalowano wersję 1.8.3.0. Program uruchomi się teraz ponownie.");
    EXPECT_EQ(reporter.boxes()[0].caption, "Informacja");

    // Files are fetched after the control file, in the order its lines name them.
    EXPECT_EQ(server->paths(), (QStringList{control_path, folder_path + "data/lang_strings.sil", folder_path + "LumexaGSMManager",
                                            folder_path + "data/added.txt"}));
    for (const HttpsTestServer::Request& r : server->requests()) EXPECT_EQ(r.user_agent, "TWebUpdate");
    EXPECT_EQ(read_file_bytes(folder.path() / "LumexaGSMManager"), "new program");
    EXPECT_EQ(read_file_bytes(folder.path() / "data/lang_strings.sil"), "new texts");
    EXPECT_EQ(read_file_bytes(folder.path() / "data/added.txt"), "added");
    EXPECT_EQ(fs::status(folder.path() / "LumexaGSMManager").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(folder.path() / "data/added.txt").permissions(), fs::perms(0644));
    // No staging files are left once the update is applied.
    EXPECT_FALSE(holds_update_leftovers(snapshot(folder.path())));
    const std::string log = read_file_bytes(folder.path() / "webupdate.log");
    EXPECT_NE(log.find("replaced LumexaGSMManager"), std::string::npos) << log;
    EXPECT_NE(log.find("version 1.8.3.0 installed"), std::string::npos) << log;

    // The replaced start recorder was asked exactly once, for the program file.
    EXPECT_EQ(started, std::vector<fs::path>{program_file()});
    EXPECT_EQ(fs::current_path(), folder.path());   // the new program starts in its own folder
    // The language is written to config.ini before the restart.
    EXPECT_NE(read_file_bytes(folder.path() / "config.ini").find("ID="), std::string::npos);   // the language stored
    EXPECT_EQ(ends->count(), 1);
}

TEST_F(WebUpdateMenu, NoChangesNothingAndFetchesOnlyTheControlFile)
{
    offer_texts_and_program();
    const FolderSnapshot before = snapshot(folder.path());
    reporter.answer_next(false);
    window->update_check_action->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reporter.questions().empty(); }, box_wait_ms));
    // A short pause lets any unwanted request or box appear before the checks that none did.
    QTest::qWait(100);
    EXPECT_EQ(server->paths(), QStringList{control_path});
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(snapshot(folder.path()), before);
    EXPECT_TRUE(window->update_check_action->isEnabled());
    EXPECT_TRUE(started.empty());
}

TEST_F(WebUpdateMenu, WithoutANewerVersionItSaysSo)
{
    // The three-part "1.8.2" counts as older too; each round clears the reporter so boxes[0] is
    // that round's box.
    for (const char* version : {"1.8.2.0", "1.8.2", "1.8.1.9"}) {
        SCOPED_TRACE(version);
        reporter.clear();
        offer({{"LumexaGSMManager", "other program"}}, version);
        ASSERT_TRUE(click_and_wait_for_box());
        EXPECT_TRUE(reporter.questions().empty());
        EXPECT_EQ(reporter.boxes()[0].text, "Nie znaleziono nowszej wersji programu.");
        EXPECT_EQ(reporter.boxes()[0].caption, "Informacja");
        EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::information);
        EXPECT_TRUE(window->update_check_action->isEnabled());
    }
    // Each round fetches only the control file, so three rounds make three control requests.
    EXPECT_EQ(server->paths(), (QStringList{control_path, control_path, control_path}));
}

TEST_F(WebUpdateMenu, EveryCheckLogsInTheProgramFolderWhateverTheCurrentFolder)
{
    const auto checks_in = [](const fs::path& log) {
        const std::string bytes = read_file_bytes(log);
        const std::string_view line = "checking for a newer version";
        int count = 0;
        // Counts non-overlapping hits: each search resumes after the end of the last one.
        for (auto at = bytes.find(line); at != std::string::npos; at = bytes.find(line, at + line.size())) ++count;
        return count;
    };
    // Three checks: no newer version, a failed update (404 on the program file), then no newer
    // version again.
    offer({{"LumexaGSMManager", "other program"}}, "1.8.2.0");
    ASSERT_TRUE(click_and_wait_for_box());
    // An update that fails logs to webupdate.log; the check after it goes back to WUPDATE.LOG.
    offer_texts_and_program();
    serve_file("LumexaGSMManager", {.body = "gone", .status = 404});
    reporter.clear();
    reporter.answer_next(true);
    ASSERT_TRUE(click_and_wait_for_box());
    offer({{"LumexaGSMManager", "other program"}}, "1.8.2.0");
    reporter.clear();
    ASSERT_TRUE(click_and_wait_for_box());

    EXPECT_EQ(fs::current_path(), away.path());
    EXPECT_FALSE(fs::exists(away.path() / check_log_name)) << "the current folder is not the program's";
    // All three checks log here, the failed update included; its download steps go to
    // webupdate.log, which holds no check lines.
    EXPECT_EQ(checks_in(folder.path() / check_log_name), 3);
    EXPECT_EQ(checks_in(folder.path() / "webupdate.log"), 0);
    EXPECT_NE(read_file_bytes(folder.path() / "webupdate.log").find("updating to version 1.8.3.0"), std::string::npos);
}

TEST_F(WebUpdateMenu, EveryFailureSaysWhyAndChangesNothing)
{
    // Rows that need a second server or a silent port fill these; they are reset at the end of
    // each row so the next row starts without them.
    std::optional<HttpsTestServer> other;
    std::optional<SilentPort> silent;
    // Outside the loop and counting across its life, so its one failing rename is spent by the
    // only row that installs it.
    FailingRename failing_rename(1);
    const FailureRow rows[] = {
        {"no network: connection refused",
         [](WebUpdateMenu& t) { t.use_address("https://127.0.0.1:" + std::to_string(closed_port()) + "/u.INF"); },
         [] { return text("WebUpdate.unreachable"); }, false},
        {"no network: host not found (the shipped address)",
         [](WebUpdateMenu& t) { t.use_address("https://www.lumexa.example/download/LumexaGSMManager/update.INF"); },
         [] { return text("WebUpdate.unreachable"); }, false},
        {"http: no connection",
         [](WebUpdateMenu& t) { t.use_address("http://127.0.0.1:" + std::to_string(t.server->port()) + control_path.toStdString()); },
         [] { return text("WebUpdate.address_not_https"); }, false},
        {"no address set", [](WebUpdateMenu& t) { t.use_address(""); }, [] { return text("WebUpdate.no_address"); }, false},
        {"untrusted CA",
         [&](WebUpdateMenu& t) {
             // A second server whose certificate the test CA does not vouch for; it lives in the
             // captured optional until the row ends.
             other.emplace(t.certificates->untrusted);
             t.use_address(other->url(control_path).toStdString());
         },
         [] { return text("WebUpdate.certificate"); }, false},
        {"certificate for another name",
         [&](WebUpdateMenu& t) {
             other.emplace(t.certificates->wrong_name);
             t.use_address(other->url(control_path).toStdString());
         },
         [] { return text("WebUpdate.certificate"); }, false},
        {"tampered file: same length, one byte flipped",
         [](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             // "new progran" has the length of "new program" but one byte differs, so only the
             // hash can tell.
             t.serve_file("LumexaGSMManager", {.body = "new progran"});
         },
         [] { return fill_text(text("WebUpdate.hash_mismatch"), {"LumexaGSMManager"}); }},
        {"wrong hash: a valid line for other bytes",
         [](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             // The control file is replaced by one whose line carries the hash of "x", so the
             // texts file fails its check.
             t.server->serve(control_path, QByteArray::fromStdString("version 1.8.3.0\n" + sha256_hex(std::string_view("x")) +
                                                                    "  data/lang_strings.sil\n"));
         },
         [] { return fill_text(text("WebUpdate.hash_mismatch"), {"data/lang_strings.sil"}); }},
        {"truncated, with Content-Length",
         [](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             // With Content-Length the four bytes sent fall short of the announced length, so the
             // cut is seen before any hash.
             t.serve_file("LumexaGSMManager", {.body = "new program", .body_bytes = 4});
         },
         [] { return in_file("LumexaGSMManager", "WebUpdate.cut_short"); }},
        {"truncated, close-delimited: the hash catches it",
         [](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             // Without Content-Length the close after four bytes looks like a normal end; only the
             // hash mismatch reveals it.
             t.serve_file("LumexaGSMManager", {.body = "new program", .content_length = false, .body_bytes = 4});
         },
         [] { return fill_text(text("WebUpdate.hash_mismatch"), {"LumexaGSMManager"}); }},
        {"stall before the headers",
         [](WebUpdateMenu& t) {
             web_update_limits().transfer_timeout = stall_timeout;
             // No headers are sent and the connection stays open, so only the time-out ends the
             // request.
             t.server->serve(control_path, {.send_headers = false, .close_after = false});
         },
         [] { return text("WebUpdate.stalled"); }, false},
        {"stall after the headers",
         [](WebUpdateMenu& t) {
             web_update_limits().transfer_timeout = stall_timeout;
             t.offer_texts_and_program();
             // Headers are sent with no body byte, so the texts file stalls right after them.
             t.serve_file("data/lang_strings.sil", {.body = "new texts", .body_bytes = 0, .close_after = false});
         },
         [] { return in_file("data/lang_strings.sil", "WebUpdate.stalled"); }},
        {"stall mid-body",
         [](WebUpdateMenu& t) {
             web_update_limits().transfer_timeout = stall_timeout;
             t.offer_texts_and_program();
             // Five body bytes, then silence on an open connection.
             t.serve_file("LumexaGSMManager", {.body = "new program", .body_bytes = 5, .close_after = false});
         },
         [] { return in_file("LumexaGSMManager", "WebUpdate.stalled"); }},
        {"stall in the TLS handshake",
         [&](WebUpdateMenu& t) {
             web_update_limits().transfer_timeout = stall_timeout;
             // The request goes to a port that never completes the TLS handshake, so the stall
             // comes before any HTTP.
             silent.emplace();
             t.use_address("https://127.0.0.1:" + std::to_string(silent->port()) + "/u.INF");
         },
         [] { return text("WebUpdate.stalled"); }, false},
        {"404 for a file",
         [](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             t.serve_file("LumexaGSMManager", {.body = "gone", .status = 404});
         },
         [] { return fill_text(text("WebUpdate.in_file"), {"LumexaGSMManager"}) + fill_text(text("WebUpdate.http_status"), {"404"}); }},
        {"redirect of the control file",
         [](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             // The redirect is not followed: the box names the 302 and no question is asked,
             // although /elsewhere.INF is served.
             t.server->serve(control_path, {.body = "", .status = 302, .location = "/elsewhere.INF"});
             t.server->serve(QStringLiteral("/elsewhere.INF"), QByteArray("version 9\n"));
         },
         [] { return fill_text(text("WebUpdate.redirected"), {"302"}); }, false},
        {"oversized file",
         [](WebUpdateMenu& t) {
             // A 1000-byte limit and a 5000-byte file; the limit is restored at the start of the
             // next row.
             web_update_limits().file_bytes = 1000;
             t.offer({{"LumexaGSMManager", std::string(5000, 'p')}});
         },
         [] { return in_file("LumexaGSMManager", "WebUpdate.too_large"); }},
        {"a control file that names a settings file",
         [](WebUpdateMenu& t) {
             t.server->serve(control_path, QByteArray::fromStdString("version 1.9\n" + sha256_hex(std::string_view("")) + "  config.ini\n"));
         },
         [] { return fill_text(text("WebUpdate.control_line"), {"2", text("WebUpdate.control.settings_name")}); }, false},
        {"rename failing during the apply",
         [&](WebUpdateMenu& t) {
             t.offer_texts_and_program();
             // The first rename of the apply fails; the texts file is named because its line comes
             // first.
             t.window->web_update_window->web_update->set_file_calls(&failing_rename);
         },
         [] { return fill_text(text("WebUpdate.apply_failed"), {"data/lang_strings.sil"}); }},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        reporter.clear();
        // A fresh server per row, so files served by earlier rows are gone.
        server.emplace(certificates->server);
        use_address(server->url(control_path).toStdString());
        web_update_limits().file_bytes = saved_limits.file_bytes;
        web_update_limits().transfer_timeout = fed_transfer_timeout;
        // Back to the system calls, so only the rename row fails its renames.
        window->web_update_window->web_update->set_file_calls(nullptr);
        row.stage(*this);
        // The snapshot is taken after the staging, so only changes made by the update itself
        // count.
        const FolderSnapshot before = snapshot(folder.path());
        reporter.answer_next(true);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(click_and_wait_for_box());
        // The bound lies below the shipped 30-s time-out, so a row that waited for it fails here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 25s) << "not the shipped 30-s time-out";

        const RecordingReporter::Box box = reporter.boxes()[0];
        EXPECT_EQ(box.caption, "Błąd");
        EXPECT_EQ(box.icon, BoxIcon::error);
        EXPECT_NE(box.text.find(row.reason()), std::string::npos) << box.text;
        if (row.asks) {
            EXPECT_NE(box.text.find(text("WebUpdate.unchanged")), std::string::npos) << box.text;
        }
        EXPECT_EQ(reporter.questions().size(), row.asks ? 1u : 0u);
        for (const RecordingReporter::Box& b : reporter.boxes()) EXPECT_NE(b.text, text("IDS_733"));
        EXPECT_EQ(box.text.find(text("WebUpdate.cancelled")), std::string::npos);   // a stall is no cancel
        EXPECT_EQ(box.text.find("canceled"), std::string::npos);
        // The folder matches byte for byte, even when the failure comes after some files were
        // downloaded.
        EXPECT_EQ(snapshot(folder.path()), before);
        EXPECT_FALSE(holds_update_leftovers(snapshot(folder.path())));
        EXPECT_EQ(fs::current_path(), away.path());
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(ends->count(), 0);
        EXPECT_TRUE(window->update_check_action->isEnabled());
        // The progress window is released after a failure, not just hidden.
        EXPECT_EQ(window->web_update_window->progress_window, nullptr);
        other.reset();
        silent.reset();
    }
}

TEST_F(WebUpdateMenu, CancelDuringTheDownloadAppliesNothing)
{
    const FolderSnapshot before = snapshot(folder.path());
    ASSERT_TRUE(start_a_download_that_waits());
    // The download has begun, so its progress window exists and blocks the main window.
    ASSERT_NE(window->web_update_window->progress_window, nullptr);
    EXPECT_TRUE(window->web_update_window->progress_window->isVisible());
    EXPECT_EQ(window->web_update_window->progress_window->windowModality(), Qt::WindowModal);
    QPushButton* cancel = window->web_update_window->progress_window->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Anuluj");
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reporter.boxes().empty(); }, box_wait_ms));
    // Far below the 10-s transfer time-out, so the cancel ends the download, not the stall.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // Exact text: the cancel reason, a newline, then that nothing changed.
    EXPECT_EQ(reporter.boxes()[0].text, text("WebUpdate.cancelled") + "\n" + text("WebUpdate.unchanged"));
    EXPECT_EQ(snapshot(folder.path()), before);
    EXPECT_EQ(fs::current_path(), away.path());
    EXPECT_TRUE(started.empty());
}

TEST_F(WebUpdateMenu, AConfirmedCloseDuringTheDownloadRemovesTheStaging)
{
    const FolderSnapshot before = snapshot(folder.path());
    ASSERT_TRUE(start_a_download_that_waits());
    // Staging files exist while the download runs; the close must remove them.
    EXPECT_TRUE(holds_update_leftovers(snapshot(folder.path())));   // the staging folder, while it runs
    reporter.answer_next(true);   // "Czy chcesz zakończyć ?"
    window->close();
    EXPECT_EQ(ends->count(), 1);
    FolderSnapshot after = snapshot(folder.path());
    after.erase("config.ini");   // the close stores the language
    EXPECT_EQ(after, before);
    EXPECT_TRUE(started.empty());
}

TEST_F(WebUpdateMenu, TheRestartThatFailsKeepsTheProgramOpenAndSaysSo)
{
    offer({{"data/lang_strings.sil", "new texts"}});
    // The start fails, so the program stays open and a second box follows the "installed" one.
    window->web_update_window->start_updated_program = [](const fs::path&) { return StartResult::failed; };
    reporter.answer_next(true);
    window->update_check_action->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return reporter.boxes().size() == 2; }, box_wait_ms));
    EXPECT_EQ(reporter.boxes()[1].text, text("WebUpdate.restart_failed"));
    EXPECT_EQ(reporter.boxes()[1].caption, "Błąd");
    // The update itself is kept although the restart failed.
    EXPECT_EQ(read_file_bytes(folder.path() / "data/lang_strings.sil"), "new texts");
    EXPECT_EQ(ends->count(), 0);
    EXPECT_EQ(fs::current_path(), away.path());
    EXPECT_TRUE(window->update_check_action->isEnabled());
}

TEST_F(WebUpdateMenu, TheStartUpSaysHowItDealtWithAnInterruptedUpdate)
{
    // Each case pairs a recovery result with the box text and caption it must show.
    struct Case { UpdateRecovery recovery; const char* box; const char* caption; };
    const Case cases[] = {
        {{RecoveryResult::completed, {}}, "Przerwana aktualizacja programu została dokończona.", "Informacja"},
        {{RecoveryResult::undone, {}}, "Przerwaną aktualizację programu wycofano; działa poprzednia wersja.", "Informacja"},
        {{RecoveryResult::failed, "data/lang_strings.sil"},
         "Przerwanej aktualizacji programu nie udało się wycofać: pliku data/lang_strings.sil nie można przywrócić. "
         "Szczegóły podaje webupdate.log w folderze programu.",
         "Błąd"},
    };
    for (const Case& c : cases) {
        reporter.clear();
        report_update_recovery(c.recovery);
        ASSERT_EQ(reporter.boxes().size(), 1u);
        EXPECT_EQ(reporter.boxes()[0].text, c.box);
        EXPECT_EQ(reporter.boxes()[0].caption, c.caption);
    }
    reporter.clear();
    // A default UpdateRecovery stands for start-up without an interrupted update, which shows no
    // box.
    report_update_recovery({});
    EXPECT_TRUE(reporter.boxes().empty());
}
