/*
 * Lets the user edit three gamma channels, held as hundredths, directly in the caller's record. A
 * finished text edit or a scroll step ends in Store, which writes the channel, aligns bar and
 * text, calls the host's callback and sends the new gamma to the thumbnail. Since the caller's
 * record changes while the dialog is open, done puts the copy taken at construction back unless OK
 * was pressed.
 */
#include "gamma_dialog.h"
#include "help_ids.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace kvblit {

QString FormatGamma(int v) {
    // Integer arithmetic splits whole and fraction, so 105 gives "1.05"; without the zero padding
    // it would read 1.5.
    return QString::asprintf("%d.%02d", v / 100, v % 100);
}

int ParseGamma(const QString &text, int current) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return current;
    const long v = std::lround(value * 100);
    // "1.237" becomes 124 and is taken; "3" becomes 300, lies outside the range and leaves
    // current.
    return v < 25 || v > 200 ? current : int(v);
}

// The caller owns the returned picture and must Release it.
KvWA2000::WA *MakeGammaPreviewPicture() {
    constexpr int w = 156, h = 63;
    auto *wa = new KvWA2000::WA(WA_RGB, w, h);
    auto access = wa->GetAccess();
    for (int y = 0; y < h; ++y) {
        unsigned char *row = access->GetWriteRow(y);
        const int band = y * 4 / h; // bottom up: blue, green, red, grey
        for (int x = 0; x < w; ++x) {
            // The ramp reaches both ends: x = 0 gives 0 and x = 155 gives 255.
            const auto v = static_cast<unsigned char>(x * 255 / (w - 1));
            row[x * 3] = band == 0 || band == 3 ? v : 0;
            row[x * 3 + 1] = band == 1 || band == 3 ? v : 0;
            row[x * 3 + 2] = band == 2 || band == 3 ? v : 0;
        }
    }
    return wa;
}

// gamma is kept by reference, so the caller's record must outlive the dialog; initial_ is the copy
// that done compares with and restores.
GammaDialog::GammaDialog(QWidget *parent, KV_MG &gamma, void (*changed)(long), void (*help)(long), long user)
    : QDialog(parent), gamma_(gamma), initial_(gamma), changed_(changed), help_(help), user_(user) {
    setWindowTitle(QStringLiteral("Monitor gamma"));
    auto *grid = new QGridLayout(this);
    const char *names[3] = {"&Red", "&Green", "&Blue"};
    for (int c = 0; c < 3; ++c) {
        auto *label = new QLabel(QString::fromLatin1(names[c]), this);
        bars_[size_t(c)] = new QScrollBar(Qt::Horizontal, this);
        bars_[size_t(c)]->setRange(25, 200);
        bars_[size_t(c)]->setSingleStep(1);
        bars_[size_t(c)]->setPageStep(10);
        bars_[size_t(c)]->setValue(Channel(c));
        edits_[size_t(c)] = new QLineEdit(FormatGamma(Channel(c)), this);
        label->setBuddy(bars_[size_t(c)]);
        SetHelpId(bars_[size_t(c)], 3063 + c);
        SetHelpId(edits_[size_t(c)], 3066 + c);
        grid->addWidget(label, c, 0);
        grid->addWidget(bars_[size_t(c)], c, 1);
        grid->addWidget(edits_[size_t(c)], c, 2);
        connect(edits_[size_t(c)], &QLineEdit::editingFinished, this, [this, c] { EditFinished(c); });
        // setValue does not emit actionTriggered, so Store can move the bar without setting off
        // another Store.
        connect(bars_[size_t(c)], &QScrollBar::actionTriggered, this,
                [this, c](int a) { ScrollAction(c, a); });
    }
    thumbnail_ = new Thumbnail(this);
    thumbnail_->setMinimumSize(240, 100);
    SetHelpId(thumbnail_, 3069);
    grid->addWidget(thumbnail_, 3, 0, 1, 3);
    KvThumbnailEvent set(KvThumbnailEvent::kSetWorkArea);
    set.wa = MakeGammaPreviewPicture();
    // sendEvent delivers before it returns, so the event may live on the stack and this function's
    // reference to the picture can be dropped right after.
    QCoreApplication::sendEvent(thumbnail_, &set);
    set.wa->Release();
    KvThumbnailEvent tell(KvThumbnailEvent::kSetGamma);
    tell.gamma = gamma_;
    QCoreApplication::sendEvent(thumbnail_, &tell);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *helpButton = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    helpButton->setVisible(help_ != nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (help_)
            help_(user_);
    });
    grid->addWidget(buttons, 4, 0, 1, 3);
}

int &GammaDialog::Channel(int c) {
    return c == 0 ? gamma_.red : c == 1 ? gamma_.green : gamma_.blue;
}

void GammaDialog::Store(int channel, int value, bool rewriteEdit) {
    Channel(channel) = value;
    bars_[size_t(channel)]->setValue(value);
    if (rewriteEdit)
        edits_[size_t(channel)]->setText(FormatGamma(value));
    if (changed_)
        changed_(user_);
    KvThumbnailEvent tell(KvThumbnailEvent::kSetGamma);
    tell.gamma = gamma_;
    QCoreApplication::sendEvent(thumbnail_, &tell);
}

void GammaDialog::EditFinished(int channel) {
    // Rejected text comes back as the channel's current value, and storing that rewrites the edit,
    // so "abc" gives way to the last valid number.
    const int value = ParseGamma(edits_[size_t(channel)]->text(), Channel(channel));
    Store(channel, value, true);
}

void GammaDialog::ScrollAction(int channel, int action) {
    QScrollBar *bar = bars_[size_t(channel)];
    if (action == QAbstractSlider::SliderMove) {
        // While the thumb is dragged only the text follows.
        edits_[size_t(channel)]->setText(FormatGamma(bar->sliderPosition()));
        return;
    }
    // The bar has already moved its slider position by the action.
    Store(channel, std::clamp(bar->sliderPosition(), 25, 200), true);
}

void GammaDialog::done(int r) {
    if (r == QDialog::Accepted) {
        // Compared by value: a channel moved away and back counts as unchanged.
        answer_ = gamma_ == initial_ ? 0 : 1;
    } else {
        answer_ = 0;
        if (!(gamma_ == initial_)) {
            // The host has already been told of the edits, so it is told again once the old values
            // are back.
            gamma_ = initial_;
            if (changed_)
                changed_(user_);
        }
    }
    QDialog::done(r);
}

} // namespace kvblit

int SelectGamma(QWidget *parent, KV_MG &gamma, void (*changed)(long), void (*help)(long), long user) {
    kvblit::GammaDialog dialog(parent, gamma, changed, help, user);
    dialog.exec();
    return dialog.answer();
}
