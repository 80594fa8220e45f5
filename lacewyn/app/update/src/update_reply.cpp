/*
 * Turns a server's bytes into values and outgoing text into bytes fit for a URL. DecodeReply makes
 * bounded text from a body, ParseReply picks its fields out with GetTagValue and ReadDecimal, and
 * ParseServiceAddress accepts a body that is nothing but a web address. In the other direction
 * UrlEncode escapes query values one byte at a time. The functions share no state.
 */
#include <lacewyn/update/update_reply.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace lacewyn {

QString GetTagValue(const QString &text, const QString &key) {
    const qsizetype start = text.indexOf(u'<' + key);
    if (start < 0)
        return {};
    const qsizetype close = text.indexOf(u'>', start);
    const qsizetype endTag = text.indexOf(QStringLiteral("</") + key + u'>', start);
    // If the text starts with a status element holding 5, close is 7 and endTag is 9, so one
    // character from index 8 is returned. A missing, unclosed or empty element gives an empty
    // string, and callers cannot tell these apart.
    if (close < 0 || endTag < 0 || endTag <= close + 1)
        return {};
    if (text.at(close - 1) == u'/')
        return {}; // "<key/>": an element without text
    return text.mid(close + 1, endTag - close - 1);
}

// No digits give 0 and text after the digits is ignored, so "12 days" reads as 12; only a value
// outside int gives nullopt.
std::optional<int> ReadDecimal(const QString &text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping here keeps long digit runs from overflowing value. The limit is one above the
        // largest int so that -2147483648 gets through; the same digits without a minus are
        // refused by the range check below.
        if (value > kLimit)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

bool ParseReply(const QString &text, UpdateReply &reply) {
    if (text.isEmpty())
        return false;
    // An absent, empty or out-of-range status keeps the value the caller put in reply, while the
    // other fields are overwritten even when their element is missing.
    if (const QString status = GetTagValue(text, QStringLiteral("status")); !status.isEmpty())
        reply.status = ReadDecimal(status).value_or(reply.status);
    reply.message40 = GetTagValue(text, QStringLiteral("message40"));
    reply.message80 = GetTagValue(text, QStringLiteral("message80"));
    reply.message250 = GetTagValue(text, QStringLiteral("message250"));
    reply.updateurl = GetTagValue(text, QStringLiteral("updateurl"));
    reply.moreinfourl = GetTagValue(text, QStringLiteral("moreinfourl"));
    reply.nextcheckindays = ReadDecimal(GetTagValue(text, QStringLiteral("nextcheckindays"))).value_or(0);
    return true;
}

std::optional<QUrl> ParseServiceAddress(const QByteArray &body) {
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const char c : trimmed)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return std::nullopt; // no blanks or control characters inside an address
    QUrl url = QUrl::fromEncoded(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    url.setFragment({});
    return url;
}

bool IsUrlReserved(unsigned char byte) {
    static constexpr char kReserved[] = "\"<>%\\^[]`+$,@:;/!#?=&";
    for (const char c : std::string_view(kReserved))
        if (static_cast<unsigned char>(c) == byte)
            return true;
    return false;
}

QByteArray FormatRadixDigits(unsigned value, int radix, int minDigits) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray digits;
    // A radix of 0 would divide by zero, 1 would never end the loop, and above 36 the digits run
    // out.
    if (radix < 2 || radix > 36)
        return digits;
    do {
        digits.prepend(kDigits[value % static_cast<unsigned>(radix)]);
        value /= static_cast<unsigned>(radix);
    } while (value != 0);
    // Byte 10 gives "A", padded to "0A" for PercentEncode.
    while (digits.size() < minDigits)
        digits.prepend('0');
    return digits;
}

QByteArray PercentEncode(unsigned char byte) {
    return '%' + FormatRadixDigits(byte, 16, 2);
}

QByteArray UrlEncode(const QString &text) {
    QByteArray encoded;
    for (const QChar unit : text) {
        const auto byte = static_cast<unsigned char>(unit.unicode() & 0xFF);
        if (IsUrlReserved(byte) || byte < 33 || byte > 122)
            encoded += PercentEncode(byte);
        else
            encoded += static_cast<char>(byte);
    }
    return encoded;
}

QString DecodeReply(const QByteArray &body) {
    QString text = QString::fromUtf8(body);
    if (text.size() > kMaxReplyUnits) {
        // The limit counts UTF-16 units; a cut after a high surrogate would leave half a pair, so
        // one unit more is dropped.
        qsizetype keep = kMaxReplyUnits;
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text.truncate(keep);
    }
    return text;
}

} // namespace lacewyn
