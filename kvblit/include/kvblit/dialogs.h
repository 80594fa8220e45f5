#pragma once
// The ready-made monitor-gamma dialog and its picture preview control.
#include <QEvent>
#include <QWidget>
#include <kvblit/drawcontext.h>

// Events of the preview control: 1125 set work area (wa, or null), 1126 get work area (answer,
// with one reference added for the caller), 1127 set gamma.
class KVBLIT_API KvThumbnailEvent : public QEvent {
public:
    static constexpr QEvent::Type kSetWorkArea = QEvent::Type(1125);
    static constexpr QEvent::Type kGetWorkArea = QEvent::Type(1126);
    static constexpr QEvent::Type kSetGamma = QEvent::Type(1127);

    explicit KvThumbnailEvent(QEvent::Type type) : QEvent(type) {}
    ~KvThumbnailEvent() override;

    KvWA2000::WA *wa = nullptr;
    KV_MG gamma;
    KvWA2000::WA *answer = nullptr;
};

// Edits gamma in place (changed is called after each change) and answers 1 when closed with OK
// and the gamma differs from its initial value; help may be null (the Help button is hidden).
extern "C" KVBLIT_API int SelectGamma(QWidget *parent, KV_MG &gamma, void (*changed)(long user),
                                      void (*help)(long user), long user);

// Edits colour and dithering options for a work area of this type in place; isSlow and
// isAvailable are usually bound to IsFastDrawAllowed and IsOptionAvailable; apply is called for
// every change made effective (Apply, OK, and Cancel undoing an applied change); help may be null.
extern "C" KVBLIT_API void
SelectColorDitherOptions(QWidget *parent, int type, KV_CDOPTFV &options,
                         int (*isSlow)(long user, int type, const KV_CDOPT &),
                         int (*isAvailable)(long user, int type, const KV_CDOPT &, int &supported),
                         void (*apply)(long user), void (*help)(long user), long user);
