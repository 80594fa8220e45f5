#pragma once
#include "feather_state.h"

namespace kvfrg {

// Starts the worker on the fragment's source with the fragment's width and flags.
bool StartWorker(FRAGMENT f);

// Takes the fragment's source into the state, by type. False when there is none.
bool TakeSource(FRAGMENT f, FeatherState &s);

// Posts the completion notice to the notification window, from any thread.
void PostNotice(FRAGMENT f);
void SetNoticeWindow(QObject *window);
QObject *NoticeWindow();

} // namespace kvfrg
