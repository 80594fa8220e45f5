#pragma once
// The notice that a fragment's feathered edge is ready.
#include <kvfrg/kvfrg.h>

#include <QEvent>

constexpr int kSmoothEdgeEvent = 1248;

class SmoothEdgeEvent : public QEvent {
public:
    explicit SmoothEdgeEvent(FRAGMENT fragment) : QEvent(QEvent::Type(kSmoothEdgeEvent)), fragment_(fragment) {}
    FRAGMENT Fragment() const { return fragment_; }

private:
    FRAGMENT fragment_;
};
