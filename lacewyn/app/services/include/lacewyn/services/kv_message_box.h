#pragma once
// The program's own message box for the skinned look: the text and a system icon drawn on the
// skin, with its own row of skinned buttons.
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>

#include <QIcon>
#include <QRect>
#include <QSize>
#include <QStyle>

#include <optional>
#include <vector>

namespace lacewyn {

inline constexpr int kKvMessageBoxTemplate = 404;

struct KvMessageBoxLayout {
    QSize client;
    QPoint textOrigin;
    std::vector<std::pair<int, QRect>> buttons; // ID* and place, left to right
};

// The icon a style's bits 4-7 show (the standard pairing), or none.
std::optional<QStyle::StandardPixmap> KvMessageBoxIcon(unsigned style);
// Whether the box offers style's button set (OK, Yes/No/Cancel, Yes/No).
bool KvMessageBoxHasButtonSet(unsigned style);
// Places everything for a text of textSize, buttons of buttonSize and style.
KvMessageBoxLayout LayoutKvMessageBox(QSize textSize, QSize buttonSize, unsigned style);
// The size the box's font gives text: the widest line by one line height per line; 0 x 0 when
// text is empty. Lines break only at "\n".
QSize MeasureKvMessageText(const QString &text, const QFont &font);
// 10-point Arial on the screen.
QFont KvMessageFont();

class CKvMessageBox : public CTmHelpDlg {
    Q_OBJECT
public:
    explicit CKvMessageBox(QWidget *parent = nullptr);
    ~CKvMessageBox() override;

    void SetText(const QString &text) { text_ = text; }
    void SetStyle(unsigned style) { style_ = style; }
    void OnInitDialog() override;
    // Esc and the close request answer IDCANCEL, also without a Cancel button.
    void reject() override;

    CDlgButton &Button(int id);
    const KvMessageBoxLayout &Layout() const { return layout_; }
    QSize TextSize() const { return textSize_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CDlgButton yes_, ok_, no_, cancel_;
    QString text_;
    unsigned style_ = 0;
    QIcon icon_;
    QSize textSize_;
    KvMessageBoxLayout layout_;
};

} // namespace lacewyn
