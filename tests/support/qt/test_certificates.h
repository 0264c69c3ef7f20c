// test_certificates.h - TLS certificates made at test time with the openssl command (Qt cannot
// make them): a test CA that tests trust, a server certificate from it for IP 127.0.0.1, one from
// a second CA that nobody trusts, and one from the trusted CA for DNS wrong.invalid only. Made
// once per test program in a temporary folder; a missing openssl or TLS backend fails the test.
#pragma once
#include <QSslCertificate>
#include <QSslKey>

struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

struct TestCertificates {
    QSslCertificate trusted_ca;
    ServerIdentity server;          // from trusted_ca, subjectAltName IP:127.0.0.1
    ServerIdentity untrusted;       // from a second CA, IP:127.0.0.1
    ServerIdentity wrong_name;      // from trusted_ca, DNS:wrong.invalid only
};

// Null when the certificates could not be made; the reason is added as a test failure.
const TestCertificates* test_certificates();
