// Feeds any bytes to the update texts: as a second reply (decoded and parsed), as a first
// reply (the service address), to the element reader with a key taken from the input, and to
// URL encoding, whose output must use only its own alphabet and decode back to the low bytes.
#include <lacewyn/update/update_reply.h>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

int HexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QString text = lacewyn::DecodeReply(bytes);
    Check(text.size() <= lacewyn::kMaxReplyUnits);
    Check(text.isEmpty() || !text.back().isHighSurrogate());
    lacewyn::UpdateReply reply;
    Check(lacewyn::ParseReply(text, reply) == !text.isEmpty());

    const QString key = text.left(text.indexOf(u'>') < 0 ? 3 : text.indexOf(u'>')).mid(1);
    const QString value = lacewyn::GetTagValue(text, key);
    Check(value.size() < text.size() || value.isEmpty());

    if (const auto url = lacewyn::ParseServiceAddress(bytes)) {
        Check(url->isValid() && !url->host().isEmpty());
        Check(url->scheme() == u"http" || url->scheme() == u"https");
    }

    const QString units = QString::fromLatin1(bytes);
    const QByteArray encoded = lacewyn::UrlEncode(units);
    QByteArray decoded;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            Check(i + 2 < encoded.size());
            const int high = HexValue(encoded[i + 1]);
            const int low = HexValue(encoded[i + 2]);
            Check(high >= 0 && low >= 0);
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            Check(c >= 33 && c <= 122 && !lacewyn::IsUrlReserved(static_cast<unsigned char>(c)));
            decoded += c;
        }
    }
    Check(decoded == bytes);
    return 0;
}
