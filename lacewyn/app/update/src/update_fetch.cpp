#include <lacewyn/update/update_fetch.h>

#include <lacewyn/update/update_reply.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace lacewyn {
namespace {

// The body of a GET of url, or none on any failure or when it grows past maxBytes.
std::optional<QByteArray> Get(QNetworkAccessManager &network, const QUrl &url, qsizetype maxBytes,
                              int timeoutMs, const std::atomic<bool> &abort) {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QByteArray body;
    bool tooLong = false;
    auto take = [&] {
        body += reply->readAll();
        if (body.size() > maxBytes && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer abortPoll;
    QObject::connect(&abortPoll, &QTimer::timeout, &loop, [&] {
        if (abort.load())
            reply->abort();
    });
    abortPoll.start(50);
    if (!reply->isFinished())
        loop.exec();
    if (!tooLong && reply->error() == QNetworkReply::NoError)
        take();
    if (tooLong || abort.load() || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return std::nullopt;
    return body;
}

} // namespace

QUrl UpdateAddressUrl(const QString &server) {
    const QString trimmed = server.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(QStringLiteral("http://") + trimmed + QString::fromLatin1(kUpdateAddressPath), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String(kUpdateAddressPath) ||
        url.hasQuery() || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl ServiceQueryUrl(QUrl service, const QString &productName, const QString &version) {
    QByteArray query = "productname=" + UrlEncode(productName) + "&version=" + UrlEncode(version);
    if (service.hasQuery())
        query = service.query(QUrl::FullyEncoded).toLatin1() + '&' + query;
    service.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return service;
}

std::optional<QString> FetchUpdateReply(const FetchRequest &request, const std::atomic<bool> &abort) {
    const QUrl first = UpdateAddressUrl(request.server);
    if (!first.isValid())
        return std::nullopt;
    QNetworkAccessManager network;
    const auto address = Get(network, first, kMaxAddressReplyBytes, request.transferTimeoutMs, abort);
    if (!address || address->isEmpty())
        return std::nullopt;
    const auto service = ParseServiceAddress(*address);
    if (!service)
        return std::nullopt;
    const auto reply = Get(network, ServiceQueryUrl(*service, request.productName, request.version),
                           kMaxServiceReplyBytes, request.transferTimeoutMs, abort);
    if (!reply)
        return std::nullopt;
    return DecodeReply(*reply);
}

} // namespace lacewyn
