// The header line of chart pages: page number, name, copyright and the picture's origin.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <QFileInfo>

namespace lacewyn {

namespace {

constexpr int IDS_HEADER_PAGE = 172;
constexpr int IDS_HEADER_NAME = 177;
constexpr int IDS_HEADER_OWNER = 178;
constexpr int IDS_ORIGIN_SCANNED = 164;
constexpr int IDS_ORIGIN_FILE = 165;
constexpr int IDS_ORIGIN_NONE = 166;

// The separator goes in only after earlier text, so switching off the first parts leaves no
// leading comma.
void AppendPart(QString &text, const QString &separator, const QString &part) {
    if (!text.isEmpty())
        text += separator;
    text += part;
}

} // namespace

// Builds the header from the parts switched on in the options; with all of them off the result is
// empty.
QString CLacewyn40Doc::FormatPageHeader(int page, int pageCount) const {
    const AppOptions &o = App().Options();
    QString text;
    // The loaded string is itself the format, so it must take two integers, the page first and
    // then the count.
    if (o.printPageNum)
        text += QString::asprintf(App().LoadString(IDS_HEADER_PAGE).toUtf8().constData(), page, pageCount);
    // Plain replacement keeps percent signs in the user's own text from being read as formats.
    if (o.printName)
        AppendPart(text, QStringLiteral(", "),
                   App().LoadString(IDS_HEADER_NAME).replace("%s", o.strPrintName));
    if (o.printCopyrights)
        AppendPart(text, QStringLiteral(", "),
                   App().LoadString(IDS_HEADER_OWNER).replace("%s", o.strPrintCopyrights));
    // The origin starts a new line if anything precedes it. A stored path wins over a picture held
    // in memory.
    if (o.printOriginalImgInfo) {
        QString origin;
        if (!m_strPicturePath.isEmpty())
            origin = App().LoadString(IDS_ORIGIN_FILE).replace("%s", QFileInfo(m_strPicturePath).fileName());
        else
            origin = App().LoadString(m_pPicture ? IDS_ORIGIN_SCANNED : IDS_ORIGIN_NONE);
        AppendPart(text, QStringLiteral("\n"), origin);
    }
    return text;
}

} // namespace lacewyn
