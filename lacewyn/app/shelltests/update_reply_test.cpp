// The update service's texts: element values, numbers, reply fields, the service address, URL
// encoding and the decoding limit.
#include <lacewyn/update/update_fetch.h>
#include <lacewyn/update/update_reply.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// An empty answer has several causes: an empty element, a missing one, one that is never closed,
// or a key in another letter case. Callers cannot tell them apart. Text before the first match is
// skipped, and inner markup such as "a<b>c" is returned unchanged.
TEST(GetTagValue, ReadsTheFirstElementOfTheKey) {
    struct Case {
        const char *text;
        const char *key;
        const char *value;
    } const cases[] = {
        {"<status>2</status>", "status", "2"},
        {"junk<status>2</status><status>3</status>", "status", "2"},
        {"<status x=\"1\">7</status>", "status", "7"},
        {"<statusx>5</status>", "status", "5"}, // the key matches as a prefix of the tag
        {"<status></status>", "status", ""},
        {"<status/>", "status", ""},
        {"<status/>x</status>", "status", ""},
        {"<status>2", "status", ""},
        {"</status><status>", "status", ""},
        {"<message40>a<b>c</message40>", "message40", "a<b>c"},
        {"<STATUS>1</STATUS>", "status", ""},
        {"", "status", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetTagValue(QString::fromUtf8(c.text), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.text;
}

// Only overflow gives no value. Text without a leading number reads as 0, so "abc" and "0" look
// alike, and anything after the digits is ignored, as in "7 days". The lowest int is written as
// -2147483647 - 1 because the literal 2147483648 does not fit in an int before the minus is
// applied.
TEST(ReadDecimal, ReadsAsTheRuntimeDoesAndRefusesOverflow) {
    struct Case {
        const char *text;
        std::optional<int> value;
    } const cases[] = {
        {"42", 42},
        {"  \t7 days", 7},
        {"-3", -3},
        {"+9", 9},
        {"abc", 0},
        {"", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
}

// One reply is reused for all three calls, so values left from an earlier call reveal which fields
// a parse overwrites and which it keeps.
TEST(ParseReply, FillsEveryFieldAndLeavesTheStatusWhenMissing) {
    UpdateReply reply;
    reply.status = 4;
    reply.nextcheckindays = 9;
    EXPECT_FALSE(ParseReply({}, reply));
    EXPECT_EQ(reply.status, 4);

    ASSERT_TRUE(
        ParseReply(QStringLiteral("<message40>Hi</message40><message80>Hello</message80>"
                                  "<message250>Hello there</message250><updateurl>http://u</updateurl>"
                                  "<moreinfourl>http://m</moreinfourl>"),
                   reply));
    EXPECT_EQ(reply.status, 4);
    EXPECT_EQ(reply.message40, "Hi");
    EXPECT_EQ(reply.message80, "Hello");
    EXPECT_EQ(reply.message250, "Hello there");
    EXPECT_EQ(reply.updateurl, "http://u");
    EXPECT_EQ(reply.moreinfourl, "http://m");
    // Unlike the status, a missing nextcheckindays does not keep its old value: the 9 set above
    // becomes 0.
    EXPECT_EQ(reply.nextcheckindays, 0);

    ASSERT_TRUE(ParseReply(QStringLiteral("<status>2</status><message40>Now</message40>"
                                          "<nextcheckindays>99999999999</nextcheckindays>"),
                           reply));
    EXPECT_EQ(reply.status, 2);
    EXPECT_EQ(reply.message40, "Now");
    EXPECT_TRUE(reply.updateurl.isEmpty());
    EXPECT_EQ(reply.nextcheckindays, 0);
}

TEST(ParseServiceAddress, AcceptsOnlyWebAddressesWithAHost) {
    struct Case {
        QByteArray body;
        const char *url; // nullptr: refused
    } const cases[] = {
        {"http://updates.example/svc/check.php", "http://updates.example/svc/check.php"},
        {"https://updates.example/svc", "https://updates.example/svc"},
        {"  http://updates.example:8080/svc\r\n", "http://updates.example:8080/svc"},
        {"HTTP://updates.example/a?b=c", "http://updates.example/a?b=c"},
        {"http://updates.example/a#frag", "http://updates.example/a"},
        {"http://updates.example/a\r\nHost: evil", nullptr},
        {"http://updates.example/a b", nullptr},
        {"ftp://updates.example/svc", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http:///svc", nullptr},
        {"updates.example/svc", nullptr},
        {"", nullptr},
        {"\r\n", nullptr},
        {QByteArray("http://a/\0b", 11), nullptr},
    };
    for (const Case &c : cases) {
        const auto url = ParseServiceAddress(c.body);
        // value_or turns an unexpected refusal into an empty address, so the row fails with its
        // text instead of reading an empty optional.
        if (c.url)
            EXPECT_EQ(url.value_or(QUrl()).toString(QUrl::FullyEncoded), QString::fromLatin1(c.url))
                << c.body.constData();
        else
            EXPECT_FALSE(url) << c.body.constData();
    }
}

TEST(UrlEncode, EscapesReservedAndOutOfRangeBytes) {
    EXPECT_EQ(UrlEncode(QStringLiteral("Lacewyn 4")), "Lacewyn%204");
    EXPECT_EQ(UrlEncode(QStringLiteral("a&b")), "a%26b");
    EXPECT_EQ(UrlEncode(QStringLiteral("\"<>%\\^[]`+$,@:;/!#?=&")),
              "%22%3C%3E%25%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26");
    EXPECT_EQ(UrlEncode(QStringLiteral("{|}~")), "%7B%7C%7D%7E");
    EXPECT_EQ(UrlEncode(QStringLiteral("'()*-._09AZaz")), "'()*-._09AZaz");
    EXPECT_EQ(UrlEncode(QString(QChar(0x0141))), "A"); // a unit counts by its low byte
    EXPECT_EQ(UrlEncode(QString(QChar(0x0120))), "%20");
    // A zero unit is encoded like any other and does not end the text.
    EXPECT_EQ(UrlEncode(QString(QChar(0))), "%00");
    EXPECT_EQ(PercentEncode(0x0A), "%0A");
    // The last argument is a minimum width filled with zeros: 255 is FF in base 16, padded to four
    // digits. Zero still yields one digit at width 0, and base 1 yields nothing, not even padding.
    EXPECT_EQ(FormatRadixDigits(255, 16, 4), "00FF");
    EXPECT_EQ(FormatRadixDigits(0, 10, 0), "0");
    EXPECT_EQ(FormatRadixDigits(5, 1, 2), "");
}

TEST(ServiceQueryUrl, KeepsTheEncodedQueryByteForByte) {
    // The "&" inside the name must arrive as %26, or it would start a new parameter. The escapes
    // must also not be encoded again, which would turn %20 into %2520.
    const QUrl url = ServiceQueryUrl(QUrl(QStringLiteral("http://h/svc")), QStringLiteral("Lace wyn&Co~"),
                                     QStringLiteral("4.5.0"));
    // "~" is unreserved, so URLs treat "%7E" and "~" as the same and Qt sends the short form; it
    // is the only byte the encoding escapes that this happens to.
    EXPECT_EQ(url.toEncoded().toStdString(), "http://h/svc?productname=Lace%20wyn%26Co~&version=4.5.0");
    // An address that already has a query keeps it, and the new parameters follow after "&"
    // instead of a second "?".
    const QUrl withQuery =
        ServiceQueryUrl(QUrl(QStringLiteral("http://h/svc?id=3")), QStringLiteral("L"), QStringLiteral("1"));
    EXPECT_EQ(withQuery.toEncoded(), "http://h/svc?id=3&productname=L&version=1");
}

TEST(UpdateAddressUrl, TakesABareHostAndPort) {
    EXPECT_EQ(UpdateAddressUrl(QStringLiteral("127.0.0.1:8080")).toEncoded(),
              "http://127.0.0.1:8080/checkupdate/updateurl.html");
    EXPECT_EQ(UpdateAddressUrl(QStringLiteral("updates.example")).toEncoded(),
              "http://updates.example/checkupdate/updateurl.html");
    EXPECT_EQ(UpdateAddressUrl(QStringLiteral("https://updates.example")).toEncoded(),
              "https://updates.example/checkupdate/updateurl.html");
    EXPECT_EQ(UpdateAddressUrl(QStringLiteral("HTTP://127.0.0.1:81")).toEncoded(),
              "http://127.0.0.1:81/checkupdate/updateurl.html");
    // Beyond an http or https scheme, a host and a port, nothing is accepted: no path, user, query
    // or fragment. 99999 is above the highest port, 65535.
    for (const char *bad : {"", "  ", "a/b", "u@h", "h?x", "h#x", "h:99999", "a b", "https://", "ftp://h",
                            "https://h/x", "https://u@h"})
        EXPECT_FALSE(UpdateAddressUrl(QString::fromLatin1(bad)).isValid()) << bad;
}

// The limit counts UTF-16 units after decoding, not bytes: the two bytes c3 a9 become one unit.
TEST(DecodeReply, CutsAtACodePointBoundary) {
    EXPECT_EQ(DecodeReply("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(DecodeReply(QByteArray(2000, 'a')).size(), kMaxReplyUnits);
    // 1023 ASCII units and then a character outside the basic plane: the pair does not fit.
    const QByteArray tail = QByteArray(1023, 'a') + "\xf0\x9f\x98\x80";
    const QString decoded = DecodeReply(tail);
    EXPECT_EQ(decoded.size(), 1023);
    EXPECT_FALSE(decoded.back().isHighSurrogate());
    // Here 1022 + 2 fills the limit exactly, so the pair stays.
    const QString fits = DecodeReply(QByteArray(1022, 'a') + "\xf0\x9f\x98\x80");
    EXPECT_EQ(fits.size(), 1024);
    // Malformed UTF-8 need not give a particular text; only the length is bounded.
    EXPECT_TRUE(DecodeReply("\xff\xfe").size() <= 2);
}

} // namespace
} // namespace lacewyn
