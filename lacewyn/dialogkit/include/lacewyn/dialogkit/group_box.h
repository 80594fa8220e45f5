#pragma once
// The program's group-box painter: it takes over the paint of a plain, left-aligned group box so
// the box draws a thin etched frame with its caption over the dialog's skin.
#include <QObject>
#include <QPointer>

#include <QGroupBox>

namespace lacewyn {

class CMyGroupBox : public QObject {
    Q_OBJECT
public:
    CMyGroupBox() = default;
    ~CMyGroupBox() override;

    // Only a group box that is not checkable, not flat and left-aligned is painted by the kit.
    static bool IsPlainGroupBox(const QGroupBox &box);
    // Takes over box's painting; attaching the same box again changes nothing.
    void Attach(QGroupBox *box);
    QGroupBox *Target() const { return target_; }

    static void Paint(QGroupBox &box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QGroupBox> target_;
};

} // namespace lacewyn
