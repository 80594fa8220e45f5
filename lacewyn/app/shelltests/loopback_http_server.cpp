/*
 * Answers HTTP GET requests from a fixed table of routes, on a thread that has its own event loop.
 * The constructor starts the thread and waits on a promise until the port is known, so a
 * constructed server can be used at once. After that the routes are read by the server thread
 * alone, while the recorded request lines are shared with the test's thread under the mutex. The
 * destructor posts a quit to the loop and joins the thread.
 */
#include "loopback_http_server.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <future>
#include <memory>

namespace lacewyn::test {
namespace {

QByteArray Response(const Route &route) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Test\r\nContent-Type: text/html\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    // A dripping body has no end, so no Content-Length is announced and the client has to keep
    // reading until the connection closes.
    if (route.dripMs > 0)
        return head + "Connection: close\r\n\r\n";
    return head + "Content-Length: " + QByteArray::number(route.body.size()) +
           "\r\nConnection: close\r\n\r\n" + route.body;
}

// Sends the body one byte at a time, over and over, until the client goes away.
void Drip(QTcpSocket *socket, const Route &route) {
    // As a child of the socket, the timer stops and is deleted together with it.
    auto *timer = new QTimer(socket);
    auto at = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, route, at] {
        const QByteArray body = route.body.isEmpty() ? QByteArray("x") : route.body;
        // The position wraps round: with body "abc" the ticks send a, b, c, a. The "x" used for an
        // empty body keeps the divisor from being zero.
        socket->write(body.mid(*at % body.size(), 1));
        ++*at;
    });
    timer->start(route.dripMs);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QMap<QByteArray, Route> routes) : routes_(std::move(routes)) {
    std::promise<quint16> listening;
    auto port = listening.get_future();
    thread_ = std::thread([this, &listening] {
        // First, so that the thread has an event dispatcher for the server's socket.
        QEventLoop loop;
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    if (buffer->size() >= 4 && !buffer->startsWith("GET ")) {
                        socket->abort(); // not a plain HTTP request, for example a TLS greeting
                        return;
                    }
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                    buffer->clear();
                    // Recorded before the route is looked up, so silent and unknown paths are
                    // counted too.
                    Record(line);
                    const QByteArray target = line.split(' ').value(1);
                    // For "GET /a?b=1 HTTP/1.1" the target is "/a?b=1" and the lookup key "/a".
                    const Route route = routes_.value(target.split('?').value(0), Route{404, "missing"});
                    if (route.silent)
                        return;
                    QTimer::singleShot(route.delayMs, socket, [socket, route] {
                        socket->write(Response(route));
                        if (route.dripMs > 0)
                            Drip(socket, route);
                        else
                            socket->disconnectFromHost();
                    });
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        for (Route &route : routes_) {
            route.body.replace("{PORT}", QByteArray::number(server.serverPort()));
            route.location.replace("{PORT}", QByteArray::number(server.serverPort()));
        }
        // Set before the promise is fulfilled, so the pointer is in place when the constructor
        // returns and the destructor may use it.
        loop_ = &loop;
        listening.set_value(server.serverPort());
        loop.exec();
    });
    port_ = port.get();
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // A queued call is run by the loop itself, so a quit posted before exec() has begun is not
    // lost.
    QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
    thread_.join();
}

QByteArray LoopbackHttpServer::Server() const {
    return "127.0.0.1:" + QByteArray::number(port_);
}

QList<QByteArray> LoopbackHttpServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LoopbackHttpServer::Record(const QByteArray &line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

} // namespace lacewyn::test
