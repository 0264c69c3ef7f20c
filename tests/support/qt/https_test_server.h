// https_test_server.h - a small HTTPS server on 127.0.0.1 for the web update's tests: it serves a
// map of path to answer, each answer able to fail in one of the ways a real server does (a
// status, a redirect, a body cut short with or without its length, headers then silence,
// silence before the headers), and records every request. SilentPort accepts TCP connections
// and never answers the TLS handshake. Both run on the window thread's event loop, on a port the
// system picks, and stop when they go. One connection per request (Connection: close).
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <map>
#include <vector>

#include "support/qt/test_certificates.h"

class QSslSocket;
class QTcpSocket;

struct ServedAnswer {
    QByteArray body{};
    int status = 200;
    QByteArray location{};            // a redirect's Location
    bool send_headers = true;         // false: silence before the headers
    bool content_length = true;       // false: the body ends where the connection closes
    qint64 body_bytes = -1;           // how much of the body goes out; -1: all of it
    bool close_after = true;          // false: the connection stays open and silent
};

class HttpsTestServer : public QObject {
    Q_OBJECT
public:
    explicit HttpsTestServer(const ServerIdentity& identity);
    ~HttpsTestServer() override;

    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& path) const;   // https://127.0.0.1:<port><path>

    void serve(const QString& path, const QByteArray& body) { answers_[path] = ServedAnswer{.body = body}; }
    void serve(const QString& path, const ServedAnswer& answer) { answers_[path] = answer; }

    struct Request {
        QString path;
        QByteArray user_agent;
    };
    std::vector<Request> requests() const { return requests_; }
    QStringList paths() const;

private:
    void accept();
    void read_request(QSslSocket* socket);
    void answer(QSslSocket* socket, const ServedAnswer& a);

    QSslServer server_;
    std::map<QString, ServedAnswer> answers_;
    std::map<QSslSocket*, QByteArray> partial_;
    std::vector<Request> requests_;
    QList<QPointer<QSslSocket>> sockets_;
};

class SilentPort : public QObject {
    Q_OBJECT
public:
    SilentPort();
    ~SilentPort() override;
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return connections_; }

private:
    QTcpServer server_;
    QList<QPointer<QTcpSocket>> sockets_;
    int connections_ = 0;
};

// A port on 127.0.0.1 that was bound and closed again, so nothing listens there.
quint16 closed_port();
