#pragma once
// The monitor-gamma dialog: three channels edited by scroll bar or text, with a live preview.
#include "thumbnail.h"

#include <QDialog>
#include <array>
#include <kvblit/records.h>

class QLineEdit;
class QScrollBar;

namespace kvblit {

// v / 100 with two decimals.
QString FormatGamma(int hundredths);
// A decimal number to the nearest hundredth; anything outside 25 to 200 answers current.
int ParseGamma(const QString &text, int current);

class GammaDialog : public QDialog {
    Q_OBJECT
public:
    GammaDialog(QWidget *parent, KV_MG &gamma, void (*changed)(long), void (*help)(long), long user);

    QLineEdit *edit(int channel) const { return edits_[size_t(channel)]; }
    QScrollBar *bar(int channel) const { return bars_[size_t(channel)]; }
    Thumbnail *thumbnail() const { return thumbnail_; }
    // 1 after OK with a changed gamma, else 0.
    int answer() const { return answer_; }

    void done(int r) override;

private:
    int &Channel(int c);
    void Store(int channel, int value, bool rewriteEdit);
    void EditFinished(int channel);
    void ScrollAction(int channel, int action);

    KV_MG &gamma_;
    const KV_MG initial_;
    void (*changed_)(long);
    void (*help_)(long);
    long user_;
    std::array<QLineEdit *, 3> edits_{};
    std::array<QScrollBar *, 3> bars_{};
    Thumbnail *thumbnail_ = nullptr;
    int answer_ = 0;
};

// Our own preview picture: grey and colour ramps, 24-bit.
KvWA2000::WA *MakeGammaPreviewPicture();

} // namespace kvblit
