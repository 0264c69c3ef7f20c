// test_certificates.cpp - runs openssl (posix_spawn, no shell) in a temporary folder while the
// certificates are made. EC keys, so making them takes a moment only.
#include "support/qt/test_certificates.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>
#include <memory>

#include "support/program_output.h"

namespace {

// Builds every file in its own temporary folder, as name.key, name.csr, name.ext and name.crt.
// Once a step fails, ok_ stays false and every later openssl run is skipped, so one missing
// program gives one failure, not a cascade of them.
class CertificateMaker {
public:
    bool ok() const { return ok_; }
    QString path(const QString& name) const { return folder_.filePath(name); }

    // A self-signed CA certificate and its key.
    void make_ca(const QString& name)
    {
        // Key and self-signed certificate come from one req -x509 call; -nodes leaves the key
        // unencrypted, so the later signing step and identity() read it with no passphrase.
        run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), path(name + ".key"), QStringLiteral("-out"), path(name + ".crt"),
             QStringLiteral("-days"), QStringLiteral("3"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
             QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    }
    // A key and a certificate from `ca` for `alt_name` only, for a TLS server.
    void make_server(const QString& name, const QString& ca, const QString& alt_name)
    {
        // A new key and a signing request; every server gets the same subject, so the names it
        // answers to come only from the extension file written next.
        run({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), path(name + ".key"), QStringLiteral("-out"), path(name + ".csr"),
             QStringLiteral("-subj"), QStringLiteral("/CN=lumexa test server")});
        QFile extensions(path(name + ".ext"));
        if (!extensions.open(QIODevice::WriteOnly)) {
            fail(QStringLiteral("cannot write ") + extensions.fileName());
            return;
        }
        extensions.write(("subjectAltName=" + alt_name + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n").toUtf8());
        extensions.close();
        // Signs the request with the CA's key; -CAcreateserial makes the CA's serial file when it
        // is missing.
        run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path(name + ".csr"), QStringLiteral("-CA"),
             path(ca + ".crt"), QStringLiteral("-CAkey"), path(ca + ".key"), QStringLiteral("-CAcreateserial"),
             QStringLiteral("-out"), path(name + ".crt"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-extfile"), path(name + ".ext")});
    }
    // Reads the first certificate in name.crt; a missing or unreadable file adds a failure and
    // yields a null certificate.
    QSslCertificate certificate(const QString& name)
    {
        const QList<QSslCertificate> found = QSslCertificate::fromPath(path(name + ".crt"));
        if (found.isEmpty()) fail(QStringLiteral("no certificate ") + name);
        return found.isEmpty() ? QSslCertificate() : found.first();
    }
    // The key is parsed as EC; a file that cannot be opened or parsed leaves the key null, which
    // adds a failure, yet the half-filled identity is still returned.
    ServerIdentity identity(const QString& name)
    {
        QFile key_file(path(name + ".key"));
        ServerIdentity id;
        id.certificate = certificate(name);
        if (key_file.open(QIODevice::ReadOnly)) id.key = QSslKey(&key_file, QSsl::Ec);
        if (id.key.isNull()) fail(QStringLiteral("no key ") + name);
        return id;
    }

private:
    // Each argument is its own argv entry after /usr/bin/openssl, and the temporary folder is
    // passed along.
    void run(const QStringList& arguments)
    {
        if (!ok_) return;
        std::vector<std::string> argv{"/usr/bin/openssl"};
        for (const QString& a : arguments) argv.push_back(a.toStdString());
        if (!program_output(argv, folder_.path().toStdString()))
            fail(QStringLiteral("openssl ") + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed (is openssl installed?)"));
    }
    // A non-fatal failure, so the test goes on and make_certificates decides to return null.
    void fail(const QString& why)
    {
        ok_ = false;
        ADD_FAILURE() << why.toStdString();
    }

    QTemporaryDir folder_;
    // Declared after folder_, so the folder exists before isValid() is asked; a folder that could
    // not be made starts the maker failed.
    bool ok_ = folder_.isValid();
};

// All files are made first, then all are read; ok() is checked after both phases because reading
// can fail too.
std::unique_ptr<TestCertificates> make_certificates()
{
    // Checked before any openssl run, so no files are made then.
    if (!QSslSocket::supportsSsl()) {
        ADD_FAILURE() << "Qt has no TLS backend (QSslSocket::supportsSsl() is false)";
        return nullptr;
    }
    CertificateMaker maker;
    maker.make_ca(QStringLiteral("trusted-ca"));
    maker.make_ca(QStringLiteral("untrusted-ca"));
    maker.make_server(QStringLiteral("server"), QStringLiteral("trusted-ca"), QStringLiteral("IP:127.0.0.1"));
    maker.make_server(QStringLiteral("untrusted"), QStringLiteral("untrusted-ca"), QStringLiteral("IP:127.0.0.1"));
    maker.make_server(QStringLiteral("wrong-name"), QStringLiteral("trusted-ca"), QStringLiteral("DNS:wrong.invalid"));
    if (!maker.ok()) return nullptr;
    auto made = std::make_unique<TestCertificates>();
    made->trusted_ca = maker.certificate(QStringLiteral("trusted-ca"));
    made->server = maker.identity(QStringLiteral("server"));
    made->untrusted = maker.identity(QStringLiteral("untrusted"));
    made->wrong_name = maker.identity(QStringLiteral("wrong-name"));
    return maker.ok() ? std::move(made) : nullptr;
}

} // namespace

const TestCertificates* test_certificates()
{
    // A function-local static: made on the first call only, so its failures are added to the first
    // test that asks, and later calls get the same pointer, null included.
    static const std::unique_ptr<TestCertificates> made = make_certificates();
    return made.get();
}
