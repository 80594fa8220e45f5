#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that runs on its own thread, so that a check blocking
// the test's thread is still answered. It answers each path with a fixed response and records
// every request line as it arrived. "{PORT}" in a body stands for the server's port.
#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

class QEventLoop;

namespace lacewyn::test {

struct Route {
    int status = 200;
    QByteArray body;
    bool silent = false; // read the request, never answer
    int delayMs = 0;
    QByteArray location; // sent as the Location header when not empty
    int dripMs = 0;      // when set: the headers, then one byte of body every dripMs, never ending
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(QMap<QByteArray, Route> routes);
    ~LoopbackHttpServer();

    quint16 Port() const { return port_; }
    QByteArray Server() const; // "127.0.0.1:<port>"
    QList<QByteArray> RequestLines() const;

private:
    class Worker;
    void Record(const QByteArray &line);

    QMap<QByteArray, Route> routes_;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    QList<QByteArray> lines_;
    QEventLoop *loop_ = nullptr; // the server thread's, until it ends
    // A plain thread: its join is what thread checkers see before the members go.
    std::thread thread_;
};

} // namespace lacewyn::test
