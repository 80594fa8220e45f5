#pragma once
// The scanned or pasted picture sent to the main frame: a packed device-independent bitmap
// (empty after a failed transfer) and the file to delete once the document has it (empty when
// there is none). Sent or posted, the frame hands both to the document.
#include <QByteArray>
#include <QEvent>
#include <QString>

namespace lacewyn {

inline constexpr QEvent::Type kTwainPictureEvent = static_cast<QEvent::Type>(0x518);

class TwainPictureEvent : public QEvent {
public:
    TwainPictureEvent(QByteArray dib, QString fileToDelete)
        : QEvent(kTwainPictureEvent), dib_(std::move(dib)), file_(std::move(fileToDelete)) {}

    QByteArray TakeDib() { return std::move(dib_); }
    const QString &FileToDelete() const { return file_; }

private:
    QByteArray dib_;
    QString file_;
};

} // namespace lacewyn
