// The header line of printed pages and the page-order formula of the printing code.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/fill_fields.h>

#include <QFileInfo>

#include <initializer_list>

namespace lacewyn {

namespace {

constexpr int IDS_PAGE_OF = 172;
constexpr int IDS_PRINT_NAME = 177;
constexpr int IDS_PRINT_OWNER = 178;
constexpr int IDS_ORIGIN_SCANNED = 164;
constexpr int IDS_ORIGIN_FILE = 165;
constexpr int IDS_ORIGIN_NONE = 166;

// Loads the text by id and falls back to the built-in Latin-1 wording when the loaded text is
// empty.
QString Text(int id, const char *fallback) {
    // text ids: from the callers of Text in this file
    const QString text = App().LoadString(id);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The separator goes only between parts, so the first part added to an empty text gets none in
// front.
void Append(QString &text, const QString &separator, const QString &part) {
    if (!text.isEmpty())
        text += separator;
    text += part;
}

} // namespace

// Fills the fields from left to right in a single pass: "Page %d of %d" with 2 and 7 gives "Page 2
// of 7". Inserted values are not scanned again, so a percent sign in a name stays as it is.
QString FillFields(const QString &format, std::initializer_list<QString> values) {
    QString out;
    auto value = values.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A percent sign at the very end has no field letter after it and is copied like any other
        // character.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar field = format[++i];
        if (field == u'%') {
            out += u'%';
        } else if ((field == u'd' || field == u's') && value != values.end()) {
            out += *value++;
        } else {
            // Unknown fields, and fields left over once the values have run out, stay in the text
            // as written.
            out += c;
            out += field;
        }
    }
    return out;
}

// Flips the rows of a square grid numbered from 1, row by row, and keeps the column. With side 3,
// index 2 becomes 1 + 3 * 2 + 1 = 8, and 8 becomes 2 again. A side of zero or less would break the
// division, so the index is returned unchanged.
int MirrorGridIndex(int index, int side) {
    if (side <= 0)
        return index;
    return (index - 1) % side + side * (side - (index - 1) / side - 1) + 1;
}

void CLacewyn40Doc::FormatPageHeader(QString &text, int page, int pages) const {
    const AppOptions &options = App().Options();
    const QString pageText =
        FillFields(Text(IDS_PAGE_OF, "Page %d of %d"), {QString::number(page), QString::number(pages)});
    const QString nameText = FillFields(Text(IDS_PRINT_NAME, "Name: %s "), {options.strPrintName});
    const QString ownerText = FillFields(Text(IDS_PRINT_OWNER, "(C) %s"), {options.strPrintCopyrights});
    QString originText;
    // A stored path takes precedence; a picture without one is reported as scanned. Only the file
    // name is printed, not its folder.
    if (!m_strPicturePath.isEmpty())
        originText = FillFields(Text(IDS_ORIGIN_FILE, "Initial picture origin: from file '%s'"),
                                {QFileInfo(m_strPicturePath).fileName()});
    else if (m_pPicture)
        originText = Text(IDS_ORIGIN_SCANNED, "Initial picture origin: scanned");
    else
        originText = Text(IDS_ORIGIN_NONE, "Initial picture origin: none");
    if (options.printPageNum)
        text += pageText;
    if (options.printName)
        Append(text, QStringLiteral(", "), nameText);
    if (options.printCopyrights)
        Append(text, QStringLiteral(", "), ownerText);
    if (options.printOriginalImgInfo)
        Append(text, QStringLiteral("\n"), originText);
}

} // namespace lacewyn
