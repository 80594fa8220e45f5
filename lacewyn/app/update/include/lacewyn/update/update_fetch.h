#pragma once
// The network half of an update check: ask the update server for the service's address, then
// ask the service about this product and version. Runs on one thread with its own network
// manager and event loop; touches nothing else.
#include <QString>
#include <QUrl>

#include <atomic>
#include <optional>

namespace lacewyn {

inline constexpr qsizetype kMaxAddressReplyBytes = 8 * 1024;
inline constexpr qsizetype kMaxServiceReplyBytes = 4 * 1024;
inline constexpr int kDefaultTransferTimeoutMs = 20000;
// The whole check, both requests together: a server that keeps sending slowly cannot keep it
// running, and the 30 s wait at shut-down always sees it end.
inline constexpr int kDefaultCheckDeadlineMs = 25000;
inline constexpr char kUpdateAddressPath[] = "/checkupdate/updateurl.html";

struct FetchRequest {
    QString server; // host[:port] of the update server
    QString productName;
    QString version;
    int transferTimeoutMs = kDefaultTransferTimeoutMs; // without a byte arriving
    int deadlineMs = kDefaultCheckDeadlineMs;          // for the whole check
};

// The first request's address; invalid when server is not a host[:port], bare (plain HTTP, the
// default) or after "https://" (or "http://").
QUrl UpdateAddressUrl(const QString &server);
// The service address with the query "productname=...&version=..." encoded by UrlEncode and
// kept byte for byte.
QUrl ServiceQueryUrl(QUrl service, const QString &productName, const QString &version);

// The decoded second reply, or none when the check could not complete: a network or HTTP
// error, a non-2xx status, a reply over its size limit, a timeout or the deadline, an unusable
// address, a redirect to another scheme or host, a service address over plain HTTP after an
// HTTPS first request, or an abort. An empty first reply also ends the check.
std::optional<QString> FetchUpdateReply(const FetchRequest &request, const std::atomic<bool> &abort);

} // namespace lacewyn
