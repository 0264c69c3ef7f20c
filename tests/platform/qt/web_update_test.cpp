// web_update_test.cpp - WebUpdate against the local HTTPS test server: what it requests and how,
// the check's outcomes, an update that lands every file, the progress it reports, and the guard
// that no source file ever turns the certificate check off.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QNetworkProxy>
#include <QTest>
#include <filesystem>
#include <optional>

#include "platform/qt/web_update.h"
#include "support/folder_snapshot.h"
#include "support/qt/https_test_server.h"
#include "support/sha256.h"
#include "support/temp_program_folder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const QString control_path = QStringLiteral("/download/LumexaGSMManager/update.INF");

struct WebUpdateOverTls : testing::Test {
    TempProgramFolder folder;
    WebUpdateLimits saved_limits = web_update_limits();
    const TestCertificates* certificates = test_certificates();
    std::optional<HttpsTestServer> server;
    std::optional<WebUpdate> update;
    std::optional<UpdateCheck> checked;
    std::optional<UpdateRun> finished;
    std::vector<std::tuple<QString, int, int>> progress;   // file, number, count

    void SetUp() override
    {
        ASSERT_NE(certificates, nullptr);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Every transfer here is fed and ends long before it: room for TLS under the sanitizers on
        // a loaded machine.
        web_update_limits().transfer_timeout = 10s;
        folder.write("LumexaGSMManager", "old program");
        folder.write("data/lang_strings.sil", "old texts");
        fs::permissions(folder.path() / "LumexaGSMManager", fs::perms(0755));
        server.emplace(certificates->server);
        update.emplace(nullptr, QList<QSslCertificate>{certificates->trusted_ca});
        update->set_log_file(folder.path() / "webupdate.log");
        QObject::connect(&*update, &WebUpdate::checked, [this](const UpdateCheck& c) { checked = c; });
        QObject::connect(&*update, &WebUpdate::finished, [this](const UpdateRun& r) { finished = r; });
        QObject::connect(&*update, &WebUpdate::progress, [this](const QString& f, int k, int n, qint64, qint64) {
            if (progress.empty() || std::get<0>(progress.back()) != f) progress.emplace_back(f, k, n);
        });
    }
    void TearDown() override { web_update_limits() = saved_limits; }

    void offer(const std::string& version, const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::string control = "version " + version + "\n";
        for (const auto& [name, bytes] : files) {
            control += sha256_hex(std::string_view(bytes)) + "  " + name + "\n";
            server->serve(QStringLiteral("/download/LumexaGSMManager/") + QString::fromStdString(name), QByteArray::fromStdString(bytes));
        }
        server->serve(control_path, QByteArray::fromStdString(control));
    }
    UpdateCheck check(const std::string& address)
    {
        checked.reset();
        update->check(address, *parse_version("1.8.2.0"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return checked.has_value(); }, 30000));
        return checked.value_or(UpdateCheck{});
    }
    UpdateRun run()
    {
        finished.reset();
        update->run_update();
        EXPECT_TRUE(QTest::qWaitFor([this] { return finished.has_value(); }, 30000));
        return finished.value_or(UpdateRun{});
    }
};

} // namespace

TEST_F(WebUpdateOverTls, ANewerVersionIsInstalledFileByFile)
{
    offer("1.8.3.0", {{"data/lang_strings.sil", "new texts"}, {"LumexaGSMManager", "new program"}, {"data/extra.txt", "x"}});
    const UpdateCheck c = check(server->url(control_path).toStdString());
    ASSERT_EQ(c.result, UpdateCheck::Result::newer) << static_cast<int>(c.failure.kind) << " " << c.failure.detail;
    EXPECT_EQ(c.version, "1.8.3.0");
    EXPECT_EQ(c.files.size(), 3u);
    EXPECT_TRUE(update->busy() == false);

    const UpdateRun r = run();
    ASSERT_EQ(r.result, UpdateRun::Result::applied);
    EXPECT_EQ(r.version, "1.8.3.0");
    EXPECT_EQ(read_file_bytes(folder.path() / "LumexaGSMManager"), "new program");
    EXPECT_EQ(read_file_bytes(folder.path() / "data/lang_strings.sil"), "new texts");
    EXPECT_EQ(fs::status(folder.path() / "LumexaGSMManager").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(folder.path() / "data/extra.txt").permissions(), fs::perms(0644));
    EXPECT_FALSE(holds_update_leftovers(snapshot(folder.path())));
    EXPECT_EQ(server->paths(), (QStringList{control_path, QStringLiteral("/download/LumexaGSMManager/data/lang_strings.sil"),
                                            QStringLiteral("/download/LumexaGSMManager/LumexaGSMManager"),
                                            QStringLiteral("/download/LumexaGSMManager/data/extra.txt")}));
    for (const HttpsTestServer::Request& request : server->requests()) EXPECT_EQ(request.user_agent, "TWebUpdate");
    using P = std::tuple<QString, int, int>;
    EXPECT_EQ(progress, (std::vector<P>{P{QStringLiteral("data/lang_strings.sil"), 1, 3}, P{QStringLiteral("LumexaGSMManager"), 2, 3},
                                        P{QStringLiteral("data/extra.txt"), 3, 3}}));
    const std::string log = read_file_bytes(folder.path() / "webupdate.log");
    for (const char* line : {"offered version 1.8.3.0, running 1.8.2.0: newer", "file data/extra.txt 1 bytes, sha256 ok", "version 1.8.3.0 installed"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos);   // the address is never logged
}

TEST_F(WebUpdateOverTls, TheSameOrAnOlderVersionFetchesNothingMore)
{
    for (const char* version : {"1.8.2.0", "1.8.1.9"}) {
        SCOPED_TRACE(version);
        offer(version, {{"LumexaGSMManager", "other program"}});
        EXPECT_EQ(check(server->url(control_path).toStdString()).result, UpdateCheck::Result::not_newer);
        update->run_update();   // nothing was offered: nothing runs
        EXPECT_FALSE(update->busy());
    }
    EXPECT_EQ(server->paths(), (QStringList{control_path, control_path}));
    EXPECT_EQ(read_file_bytes(folder.path() / "LumexaGSMManager"), "old program");
}

TEST_F(WebUpdateOverTls, AnAddressThatIsNotPlainHttpsIsRefusedWithoutAConnection)
{
    struct Case { const char* name; std::string address; UpdateFailureKind kind; };
    const std::string port = std::to_string(server->port());
    const Case cases[] = {
        {"empty", "", UpdateFailureKind::no_address},
        {"http", "http://127.0.0.1:" + port + "/download/LumexaGSMManager/update.INF", UpdateFailureKind::address_not_https},
        {"ftp", "ftp://127.0.0.1/x", UpdateFailureKind::address_not_https},
        {"a user part", "https://user:secret@127.0.0.1:" + port + "/u.INF", UpdateFailureKind::address_has_user},
        {"no host", "https:///u.INF", UpdateFailureKind::address_invalid},
        {"not an address", "not an address", UpdateFailureKind::address_invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateCheck result = check(c.address);
        EXPECT_EQ(result.result, UpdateCheck::Result::failed);
        EXPECT_EQ(result.failure.kind, c.kind);
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(WebUpdateOverTls, QtsWordsNeverCarryTheAddress)
{
    const UpdateCheck c = check(server->url(QStringLiteral("/missing.INF")).toStdString());
    ASSERT_EQ(c.result, UpdateCheck::Result::failed);
    EXPECT_EQ(c.failure.kind, UpdateFailureKind::http_status);
    EXPECT_EQ(c.failure.status, 404);
    const UpdateCheck refused = check("https://127.0.0.1:" + std::to_string(closed_port()) + "/u.INF");
    EXPECT_EQ(refused.failure.kind, UpdateFailureKind::unreachable);
    EXPECT_FALSE(refused.failure.detail.empty());
    EXPECT_EQ(refused.failure.detail.find("127.0.0.1"), std::string::npos) << refused.failure.detail;
}

// Peer verification is never switched off, anywhere in the program.
TEST(WebUpdateSource, NoFileTurnsTheCertificateCheckOff)
{
    const QString root = QString::fromStdString((source_dir() / "source").string());
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    bool found_the_transfers = false;   // the walk reaches the file that makes the connections
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        found_the_transfers = found_the_transfers || file.fileName().endsWith(QStringLiteral("platform/qt/web_update.cpp"));
        for (const char* forbidden : {"ignoreSslErrors", "VerifyNone", "QueryPeer", "AutoVerifyPeer"})
            EXPECT_FALSE(text.contains(forbidden)) << file.fileName().toStdString() << ": " << forbidden;
    }
    EXPECT_TRUE(found_the_transfers);
}
