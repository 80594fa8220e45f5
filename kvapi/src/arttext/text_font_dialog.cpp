/*
 * Builds a modal text and font chooser in the constructor, which turns the given LOGFONTA into
 * widget selections and then wires the widgets to a live sample. Apart from the screen resolution,
 * the widgets hold all the state: ChosenFont builds a new QFont from them on each call, for the
 * sample as well as for the LOGFONTA that Font returns. Font and Text read the widgets on demand,
 * so they must be called while the dialog still exists.
 */
#include "text_font_dialog.h"

#include <platform/gdi/logfont.h>
#include <platform/win32/muldiv.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace kvapi::arttext {
namespace {

constexpr int kPointsPerInch = 72;
constexpr int kSampleHeight = 80;
constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int ScreenDpiY() {
    // The cast gives null for a plain QCoreApplication as well as for no application at all; both
    // cases, like a missing primary screen, fall back to 96 dots per inch.
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return gui && gui->primaryScreen() ? qRound(gui->primaryScreen()->logicalDotsPerInchY()) : 96;
}

template <typename Widget> Widget *Numbered(Widget *widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

TextFontDialog::TextFontDialog(QWidget *owner, const LOGFONTA &font, const QString &text)
    : QDialog(owner), dpiY_(ScreenDpiY()) {
    setWindowTitle(QStringLiteral("Text"));
    setWindowModality(Qt::ApplicationModal);
    const QFont initial = platform::FontFromLogFont(font);

    face_ = Numbered(new QFontComboBox(this), 1136);
    face_->setCurrentFont(initial);
    style_ = Numbered(new QComboBox(this), 1137);
    size_ = Numbered(new QComboBox(this), 1138);
    size_->setEditable(true);
    for (int points : kPointSizes)
        size_->addItem(QString::number(points));
    // The sign of lfHeight is dropped and pixels become points: at 96 dots per inch, -16 gives 16
    // * 72 / 96 = 12. A height of 0 becomes 1 point.
    const int points = std::max(1, MulDiv(std::abs(font.lfHeight), kPointsPerInch, dpiY_));
    size_->setCurrentText(QString::number(points));
    FillStyles();
    if (font.lfWeight >= QFont::Bold || font.lfItalic) {
        const QString styleName = QFontDatabase::styleString(initial);
        // A style name the face does not list leaves the selection made by FillStyles.
        if (const int at = style_->findText(styleName); at >= 0)
            style_->setCurrentIndex(at);
    }

    auto *fields = new QFormLayout;
    const auto addField = [&](const char *label, int id, QWidget *field) {
        auto *caption = Numbered(new QLabel(QString::fromLatin1(label), this), id);
        caption->setBuddy(field);
        fields->addRow(caption, field);
    };
    addField("&Font:", 1088, face_);
    addField("Font st&yle:", 1089, style_);
    addField("&Size:", 1090, size_);

    auto *preview = Numbered(new QGroupBox(QStringLiteral("Preview"), this), 1073);
    sample_ = Numbered(new QLabel(preview), 1092);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(kSampleHeight);
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->addWidget(sample_);

    text_ = Numbered(new QLineEdit(this), 1600);
    // The edit holds exactly what OK uses.
    text_->setMaxLength(kArtTextLength);
    text_->setText(text.left(kArtTextLength));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Numbered(buttons->button(QDialogButtonBox::Ok), 1);
    Numbered(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(preview);
    layout->addWidget(text_);
    layout->addWidget(buttons);

    // Signals are connected only after the widgets have their first values, so the setup above
    // cannot run UpdateSample before sample_ exists. The direct call below fills the sample once.
    connect(text_, &QLineEdit::textChanged, this, [this] { UpdateSample(); });
    connect(face_, &QFontComboBox::currentFontChanged, this, [this] {
        FillStyles();
        UpdateSample();
    });
    connect(style_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(size_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    UpdateSample();
    text_->setFocus();
}

void TextFontDialog::FillStyles() {
    const QString previous = style_->currentText();
    // Refilling the list would emit currentTextChanged along the way; with signals blocked, a
    // change of face updates the sample once, after the list is complete.
    const QSignalBlocker blocker(style_);
    style_->clear();
    style_->addItems(QFontDatabase::styles(face_->currentFont().family()));
    if (style_->count() == 0)
        style_->addItem(QStringLiteral("Regular"));
    // A style of the same name survives a change of face; otherwise the first entry stays
    // selected.
    if (const int at = style_->findText(previous); at >= 0)
        style_->setCurrentIndex(at);
}

QFont TextFontDialog::ChosenFont() const {
    // The size box is editable: text that is not a whole number reads as 0 and becomes 1 point.
    const int points = std::max(1, size_->currentText().toInt());
    QFont font = QFontDatabase::font(face_->currentFont().family(), style_->currentText(), points);
    // The pixel size replaces the point size set above and reverses the constructor's conversion:
    // 12 points at 96 dots per inch give 12 * 96 / 72 = 16 pixels.
    font.setPixelSize(std::max(1, MulDiv(points, dpiY_, kPointsPerInch)));
    return font;
}

void TextFontDialog::UpdateSample() {
    sample_->setFont(ChosenFont());
    sample_->setText(text_->text());
}

LOGFONTA TextFontDialog::Font() const {
    return platform::LogFontFromFont(ChosenFont());
}

QString TextFontDialog::Text() const {
    return text_->text();
}

} // namespace kvapi::arttext
