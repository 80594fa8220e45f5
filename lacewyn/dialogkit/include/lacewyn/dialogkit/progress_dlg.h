#pragma once
// The modeless progress box of long operations. It deletes itself when it is closed, so its
// owner holds it in a QPointer.
#include <QDialog>

class QLabel;

namespace lacewyn {

inline constexpr int kProgressTemplateId = 230;
inline constexpr int kProgressTextId = 1034;

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDlg(QWidget *parent = nullptr);

    // The progress line, for example "Processed: 40%".
    void SetText(const QString &text);
    QString Text() const;

private:
    QLabel *text_;
};

} // namespace lacewyn
