/*
 * Lays out, shows and paints a modal text box whose buttons and icon come from the bits of one
 * style value. The free functions do the arithmetic without needing the dialog, and OnInitDialog
 * feeds them the measured text and the real button size and keeps the result. Painting then uses
 * that stored layout with the same font and line height as the measuring, so the text falls where
 * room was made for it. A button closes the dialog with its own ID* value as the result.
 */
#include <lacewyn/services/kv_message_box.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_units.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace lacewyn {
namespace {

constexpr int kMargin = 16;
constexpr int kIconSpace = 48;
constexpr int kIconSize = 32;

// The order here is the order on screen, and the first button gets the focus. A set that is not
// listed gives an empty row, which callers have to expect.
std::vector<int> ButtonRow(unsigned style) {
    switch (style & 0x0F) {
    case MB_OK:
        return {IDOK};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    default:
        return {};
    }
}

} // namespace

// A style with no icon bits still gets the information icon; only an unlisted value gives none,
// and then the layout leaves out the icon space.
std::optional<QStyle::StandardPixmap> KvMessageBoxIcon(unsigned style) {
    switch (style & 0xF0) {
    case 0:
        return QStyle::SP_MessageBoxInformation;
    case MB_ICONHAND:
        return QStyle::SP_MessageBoxCritical;
    case MB_ICONEXCLAMATION:
        return QStyle::SP_MessageBoxWarning;
    default:
        return std::nullopt;
    }
}

bool KvMessageBoxHasButtonSet(unsigned style) {
    return !ButtonRow(style).empty();
}

// For a 100 x 20 text, 75 x 23 buttons, Yes/No and an icon, the client is max(100, 300) + 32 + 48
// = 380 wide and 20 + 92 = 112 high. The text starts at (64, 16), and the buttons stand at x 57
// and 247, y 66. The minimum of four button widths keeps even a row of three from overlapping.
KvMessageBoxLayout LayoutKvMessageBox(QSize textSize, QSize buttonSize, unsigned style) {
    const bool icon = KvMessageBoxIcon(style).has_value();
    const int bw = buttonSize.width(), bh = buttonSize.height();
    KvMessageBoxLayout layout;
    layout.client = QSize(std::max(textSize.width(), 4 * bw) + 2 * kMargin + (icon ? kIconSpace : 0),
                          textSize.height() + 4 * bh);
    layout.textOrigin = QPoint(icon ? kMargin + kIconSpace : kMargin, kMargin);
    const std::vector<int> row = ButtonRow(style);
    const int n = static_cast<int>(row.size());
    const int cw = layout.client.width(), ch = layout.client.height();
    // Each button is centred in its own n-th of the width. With an empty row the loop does not
    // run, so nothing is divided by zero.
    for (int i = 0; i < n; ++i)
        layout.buttons.push_back({row[i], QRect(i * cw / n + (cw / n - bw) / 2, ch - 2 * bh, bw, bh)});
    return layout;
}

// A trailing "\n" counts as one more, empty line, just as paintEvent steps through it.
QSize MeasureKvMessageText(const QString &text, const QFont &font) {
    if (text.isEmpty())
        return {0, 0};
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(u'\n');
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * metrics.height()};
}

QFont KvMessageFont() {
    QFont font(QString::fromLatin1(kDigitFontFamily));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // 100 tenths of a point at 720 to the inch, rounded: 13 pixels at 96 dpi, 17 at 120. Without a
    // screen 96 dpi is assumed.
    font.setPixelSize(std::max(1, static_cast<int>(100 * dpi / 720 + 0.5)));
    return font;
}

CKvMessageBox::CKvMessageBox(QWidget *parent)
    : CTmHelpDlg(kKvMessageBoxTemplate, parent), yes_(QObject::tr("&Yes"), this),
      ok_(QObject::tr("OK"), this), no_(QObject::tr("&No"), this), cancel_(QObject::tr("Cancel"), this) {
    // Customised hints with only a title leave the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const DialogUnits units(QStringLiteral("MS Shell Dlg"), 80);
    for (CDlgButton *button : {&yes_, &ok_, &no_, &cancel_}) {
        // A first size only; OnInitDialog reads the size again and places the buttons it shows.
        button->resize(units.Size(50, 14));
        button->setAutoDefault(false);
    }
    connect(&yes_, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(&ok_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(&no_, &QPushButton::clicked, this, [this] { done(IDNO); });
    connect(&cancel_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

CKvMessageBox::~CKvMessageBox() = default;

// IDOK and any unknown id both end at the OK button.
CDlgButton &CKvMessageBox::Button(int id) {
    switch (id) {
    case IDYES:
        return yes_;
    case IDNO:
        return no_;
    case IDCANCEL:
        return cancel_;
    default:
        return ok_;
    }
}

// Text and style must be set before this runs, since measuring, icon and layout are worked out
// only here.
void CKvMessageBox::OnInitDialog() {
    CTmHelpDlg::OnInitDialog();
    setWindowTitle(QGuiApplication::applicationDisplayName());
    textSize_ = MeasureKvMessageText(text_, KvMessageFont());
    const auto icon = KvMessageBoxIcon(style_);
    icon_ = icon ? style()->standardIcon(*icon) : QIcon();
    // Read after the base has skinned the buttons: a skinned button is as tall as its bitmap.
    layout_ = LayoutKvMessageBox(textSize_, ok_.size(), style_);
    setFixedSize(layout_.client);
    // All are hidden first, so only the buttons of the chosen set remain visible.
    for (CDlgButton *button : {&yes_, &ok_, &no_, &cancel_})
        button->hide();
    for (const auto &[id, place] : layout_.buttons) {
        Button(id).setGeometry(place);
        Button(id).show();
    }
    if (!layout_.buttons.empty())
        Button(layout_.buttons.front().first).setFocus();
    // Needs the fixed size set above, since rect() gives the box's own centre. Without a parent
    // the position is left alone.
    if (parentWidget())
        move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

void CKvMessageBox::reject() {
    // The base version would close with QDialog::Rejected, which is 0 and not an ID* value.
    done(IDCANCEL);
}

// The base paints first, so icon and text lie on top of its background.
void CKvMessageBox::paintEvent(QPaintEvent *event) {
    CTmHelpDlg::paintEvent(event);
    QPainter painter(this);
    if (!icon_.isNull())
        painter.drawPixmap(kMargin, kMargin, icon_.pixmap(kIconSize, kIconSize));
    const QFont font = KvMessageFont();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    int top = layout_.textOrigin.y();
    for (const QString &line : text_.split(u'\n')) {
        // drawText takes the baseline, so the ascent is added to the top of the line.
        painter.drawText(QPoint(layout_.textOrigin.x(), top + metrics.ascent()), line);
        top += metrics.height();
    }
}

} // namespace lacewyn
