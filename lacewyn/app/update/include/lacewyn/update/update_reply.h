#pragma once
// The update service's answers as text: the first reply names the service's address, the
// second is a tagged text of one element per key. Everything here reads outside data.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace lacewyn {

// The members a reply fills.
struct UpdateReply {
    int status = 0; // 0 nothing to show, 2 critical updates, else updates
    QString message40;
    QString message80;
    QString message250;
    QString updateurl;
    QString moreinfourl;
    int nextcheckindays = 0;
};

// The decoded second reply never holds more UTF-16 units than this.
inline constexpr qsizetype kMaxReplyUnits = 1024;

// The value between the key's start tag ("<" + key, as a prefix) and its end tag, or "" when
// the element is missing, empty, self-closed or has no end tag.
QString GetTagValue(const QString &text, const QString &key);
// The integer the runtime would read (leading blanks, optional sign, digits, trailing text
// ignored; 0 without digits); none when the number does not fit an int.
std::optional<int> ReadDecimal(const QString &text);
// Fills reply from text; false (reply unchanged) for an empty text.
bool ParseReply(const QString &text, UpdateReply &reply);

// The update service's address from the first reply: trimmed, an http or https URL with a
// host; none otherwise.
std::optional<QUrl> ParseServiceAddress(const QByteArray &body);

// The reserved bytes that URL encoding always escapes.
bool IsUrlReserved(unsigned char byte);
// "%" and the byte in upper-case hexadecimal, two digits.
QByteArray PercentEncode(unsigned char byte);
// value in radix digits (2 to 36, else empty), at least minDigits of them, upper case.
QByteArray FormatRadixDigits(unsigned value, int radix, int minDigits);
// Each UTF-16 unit taken by its low byte: reserved bytes and bytes outside 33 to 122 are
// percent-encoded, the rest written as they are.
QByteArray UrlEncode(const QString &text);

// UTF-8 into at most kMaxReplyUnits UTF-16 units, cut only at a code point's boundary.
QString DecodeReply(const QByteArray &body);

} // namespace lacewyn
