/*
 * Builds the two addresses of an update check without making a request: server text becomes a URL
 * with a fixed path, or an invalid one if it is unusable, and a service URL gains the product name
 * and version as its query.
 */
#include <lacewyn/update/update_fetch.h>

#include <lacewyn/update/update_reply.h>

#include <QUrl>

namespace lacewyn {

QUrl UpdateAddressUrl(const QString &server) {
    const QString trimmed = server.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString scheme = QStringLiteral("http://");
    QString host = trimmed;
    for (const QString prefix : {QStringLiteral("https://"), QStringLiteral("http://")})
        if (trimmed.startsWith(prefix, Qt::CaseInsensitive)) {
            scheme = prefix.toLower();
            host = trimmed.mid(prefix.size());
            break;
        }
    if (host.isEmpty())
        return {};
    QUrl url(scheme + host + QString::fromLatin1(kUpdateAddressPath), QUrl::StrictMode);
    // The path must be exactly the fixed one, so server text that brings its own path, query,
    // fragment or user name is refused.
    if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String(kUpdateAddressPath) ||
        url.hasQuery() || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl ServiceQueryUrl(QUrl service, const QString &productName, const QString &version) {
    QByteArray query = "productname=" + UrlEncode(productName) + "&version=" + UrlEncode(version);
    // A query already in the address stays in front, joined with an ampersand.
    if (service.hasQuery())
        query = service.query(QUrl::FullyEncoded).toLatin1() + '&' + query;
    service.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return service;
}

} // namespace lacewyn
