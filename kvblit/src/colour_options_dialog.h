#pragma once
// The colour and dithering options dialog: a depth, a dithering method, a colour count and fast
// view, with a verdict on how the display will show the choice.
#include "colour_options.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvblit {

struct ColourOptionCallbacks {
    int (*isSlow)(long user, int type, const KV_CDOPT &) = nullptr;
    int (*isAvailable)(long user, int type, const KV_CDOPT &, int &supported) = nullptr;
    void (*apply)(long user) = nullptr;
    void (*help)(long user) = nullptr;
    long user = 0;
};

class ColourOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ColourOptionsDialog(QWidget *parent, int waType, KV_CDOPTFV &options, const ColourOptionCallbacks &calls);

    QComboBox *depthBox() const { return depth_; }
    QComboBox *ditherBox() const { return dither_; }
    QLineEdit *countEdit() const { return count_; }
    QCheckBox *fastViewBox() const { return fastView_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *applyButton() const { return applyButton_; }
    QPushButton *helpButton() const { return helpButton_; }
    QString resultText() const;
    ResultIcon resultIcon() const { return icon_; }
    // Table entry of each depth line.
    const std::vector<int> &depthEntries() const { return depths_; }

    void done(int r) override;
    // The count edit is read when it loses the focus.
    void CountFinished();

private:
    void SelectDepth(int line);
    void SelectDither(int line);
    void Apply();
    void FillDitherList();
    void ShowState();
    void ShowResult();
    void CallApply();

    int type_;
    KV_CDOPTFV &options_;
    const KV_CDOPTFV initial_;
    KV_CDOPTFV applied_;
    ColourOptionCallbacks calls_;
    std::vector<int> depths_;
    std::vector<int> codes_;
    int entry_ = -1;
    ResultIcon icon_ = ResultIcon::Fail;
    bool filling_ = false;

    QComboBox *depth_ = nullptr;
    QComboBox *dither_ = nullptr;
    QLabel *countLabel_ = nullptr;
    QLineEdit *count_ = nullptr;
    QCheckBox *fastView_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    QPushButton *helpButton_ = nullptr;
    QLabel *iconLabel_ = nullptr;
    QLabel *text_ = nullptr;
};

} // namespace kvblit
