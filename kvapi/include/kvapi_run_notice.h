#pragma once
// The notice a run sends to the host's main window before it starts; a host that sets a non-zero
// answer vetoes the run and VXToolExecute answers that value.
#include <kvapi_exec.h>

#include <QEvent>

class KVAPI_API KvRunNoticeEvent : public QEvent {
public:
    explicit KvRunNoticeEvent(const KV_RUNNOTICE &notice)
        : QEvent(static_cast<QEvent::Type>(kKvRunNoticeEvent)), notice(notice) {}
    ~KvRunNoticeEvent() override;

    KV_RUNNOTICE notice;
    intptr_t answer = 0;
};
