// The update check's network half as a module: the two requests of a check and the system's
// connection state.
#include <lacewyn/update/update_network_module.h>

#include <lacewyn/update/update_reply.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>

namespace lacewyn {
namespace {

// Only a redirect within the same scheme and host is followed.
bool SameSchemeAndHost(const QUrl &from, const QUrl &to) {
    // Scheme and host are compared without regard to case. Port and path are left out, so a
    // redirect that changes only those is followed.
    return from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0;
}

// The body of a GET of url, or none on any failure, when it grows past maxBytes or when the
// deadline passes first.
std::optional<QByteArray> Get(QNetworkAccessManager &network, const QUrl &url, qsizetype maxBytes,
                              int timeoutMs, const QDeadlineTimer &deadline, const std::atomic<bool> &abort) {
    // Past the deadline remainingTime() is 0, which setTransferTimeout() would take as no timeout
    // at all, so an expired deadline must end here.
    if (deadline.hasExpired())
        return std::nullopt;
    QNetworkRequest request(url);
    // The smaller limit wins: with a 20000 ms timeout and 6000 ms left before the deadline, the
    // transfer may stall for 6000 ms.
    request.setTransferTimeout(static_cast<int>(std::min<qint64>(timeoutMs, deadline.remainingTime())));
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
    // This policy holds each redirect until redirectAllowed() is emitted, which leaves the
    // decision to the handler below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QByteArray body;
    bool refused = false;
    // The size is tested after appending, so a body of exactly maxBytes passes and one byte more
    // is refused. The flag keeps a second call from aborting again.
    auto take = [&] {
        body += reply->readAll();
        if (body.size() > maxBytes && !refused) {
            refused = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The target is compared with the address first asked for, not with the previous hop, so a
    // chain of redirects cannot drift to another host.
    QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&](const QUrl &to) {
        if (SameSchemeAndHost(url, to)) {
            emit reply->redirectAllowed();
        } else {
            refused = true;
            reply->abort();
        }
    });
    QTimer abortPoll;
    // The abort flag is set from another thread and sends no signal, so it is polled. The deadline
    // is polled too, because a slow trickle of bytes keeps restarting the transfer timeout.
    // abort() emits finished, which ends the loop.
    QObject::connect(&abortPoll, &QTimer::timeout, &loop, [&] {
        if (abort.load() || deadline.hasExpired())
            reply->abort();
    });
    abortPoll.start(50);
    // A finished signal that came before exec() would not stop a loop started after it.
    if (!reply->isFinished())
        loop.exec();
    // Takes what arrived after the last readyRead. This can still pass the limit, so refused is
    // tested only afterwards.
    if (!refused && reply->error() == QNetworkReply::NoError)
        take();
    if (refused || abort.load() || deadline.hasExpired() || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    // Without a status attribute toInt() gives 0, which counts as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return std::nullopt;
    return body;
}

// Both requests share one deadline: if the first uses 18000 of 25000 ms, the second has 7000 left.
std::optional<QString> FetchOverNetwork(const FetchRequest &request, const std::atomic<bool> &abort) {
    const QUrl first = UpdateAddressUrl(request.server);
    if (!first.isValid())
        return std::nullopt;
    const QDeadlineTimer deadline(request.deadlineMs);
    // The check goes through the proxies the system names.
    static std::once_flag proxies;
    std::call_once(proxies, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
    QNetworkAccessManager network;
    const auto address =
        Get(network, first, kMaxAddressReplyBytes, request.transferTimeoutMs, deadline, abort);
    if (!address || address->isEmpty())
        return std::nullopt;
    const auto service = ParseServiceAddress(*address);
    // A check begun over HTTPS stays on it.
    if (!service ||
        (first.scheme() == u"https" && service->scheme().compare(u"https", Qt::CaseInsensitive) != 0))
        return std::nullopt;
    const auto reply = Get(network, ServiceQueryUrl(*service, request.productName, request.version),
                           kMaxServiceReplyBytes, request.transferTimeoutMs, deadline, abort);
    if (!reply)
        return std::nullopt;
    return DecodeReply(*reply);
}

} // namespace
} // namespace lacewyn

// C linkage keeps the exported name unmangled for a lookup by kFetchUpdateReplySymbol. Such a
// lookup checks no types, so the assertion ties the signature to the shared header.
extern "C" __attribute__((visibility("default"))) void
LacewynFetchUpdateReply(const lacewyn::FetchRequest &request, const std::atomic<bool> &abort,
                        std::optional<QString> &reply) {
    static_assert(std::is_same_v<decltype(LacewynFetchUpdateReply), lacewyn::FetchUpdateReplyFunction>);
    reply = lacewyn::FetchOverNetwork(request, abort);
}

extern "C" __attribute__((visibility("default"))) bool LacewynSystemReportsConnection() {
    static_assert(
        std::is_same_v<decltype(LacewynSystemReportsConnection), lacewyn::SystemReportsConnectionFunction>);
    // instance() is null until a backend is loaded, so this must come first. Without a backend the
    // state is unknown and counts as connected.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}
