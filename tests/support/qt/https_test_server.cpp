// https_test_server.cpp - the test HTTPS server and the silent port. Window thread only.
#include "support/qt/https_test_server.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

HttpsTestServer::HttpsTestServer(const ServerIdentity& identity)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);   // the server does not ask for a client certificate
    server_.setSslConfiguration(tls);
    server_.setHandshakeTimeout(60000);
    connect(&server_, &QSslServer::pendingConnectionAvailable, this, &HttpsTestServer::accept);
    // Port 0 lets the system choose a free port, read back through port().
    server_.listen(QHostAddress::LocalHost, 0);
}

HttpsTestServer::~HttpsTestServer()
{
    server_.close();
    // A QPointer turns null once its socket is deleted after disconnecting, so only live sockets
    // are aborted.
    for (const QPointer<QSslSocket>& s : sockets_)
        if (s) s->abort();
}

QString HttpsTestServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path);
}

QStringList HttpsTestServer::paths() const
{
    QStringList out;
    for (const Request& r : requests_) out << r.path;
    return out;
}

void HttpsTestServer::accept()
{
    while (server_.hasPendingConnections()) {
        auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection());
        sockets_ << socket;
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { read_request(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before the readyRead connection are read now rather than waiting for
        // more data.
        if (socket->bytesAvailable() > 0) read_request(socket);
    }
}

void HttpsTestServer::read_request(QSslSocket* socket)
{
    // Bytes accumulate per socket until the blank line that ends the headers, so a request split
    // over reads is answered once; e.g. "GET /a HTTP/1.1\r\nHost: x\r\n\r\n" gives path "/a".
    QByteArray& seen = partial_[socket];
    seen += socket->readAll();
    const qsizetype end = seen.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> lines = seen.left(end).split('\n');
    Request request;
    // The path is the second space-separated word of the request line; a missing word gives an
    // empty path.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.path = QString::fromLatin1(first.value(1));
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // Header names are compared case-insensitively; the last User-Agent line wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent") request.user_agent = line.mid(colon + 1).trimmed();
    }
    partial_.erase(socket);
    requests_.push_back(request);
    const auto found = answers_.find(request.path);
    // A path with no served answer gets status 404 and the body "not here".
    answer(socket, found != answers_.end() ? found->second : ServedAnswer{.body = "not here", .status = 404});
}

void HttpsTestServer::answer(QSslSocket* socket, const ServedAnswer& a)
{
    // With send_headers false nothing is written and the socket stays open, so the client meets
    // silence before any header.
    if (!a.send_headers) return;
    // Every status but 200 gets the reason phrase "Answer", e.g. "HTTP/1.1 301 Answer".
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Answer") + "\r\n";
    if (!a.location.isEmpty()) reply += "Location: " + a.location + "\r\n";
    // The length stated is the full body's even when body_bytes cuts it, so a cut body arrives
    // shorter than announced.
    if (a.content_length) reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    reply += "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    reply += a.body_bytes < 0 ? a.body : a.body.left(a.body_bytes);
    socket->write(reply);
    if (a.close_after) socket->disconnectFromHost();   // after what is written has gone
}

SilentPort::SilentPort()
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Connections are only counted and kept; nothing is read or written, so a TLS client waits
        // on its handshake.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            ++connections_;
            sockets_ << s;
        }
    });
    server_.listen(QHostAddress::LocalHost, 0);
}

SilentPort::~SilentPort()
{
    server_.close();
    for (const QPointer<QTcpSocket>& s : sockets_)
        if (s) s->abort();
}

quint16 closed_port()
{
    QTcpServer probe;
    // Binding port 0 makes the system pick a free port; closing the probe leaves it unbound.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
