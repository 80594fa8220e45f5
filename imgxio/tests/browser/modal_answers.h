#pragma once
// Answers the modal windows a call opens, one step per window, in order: each step gets the
// next window that becomes modal for the first time. Steps left over fail the test.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace imgxio::test {

class ModalAnswers {
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalAnswers(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || steps_.empty() || std::find(seen_.begin(), seen_.end(), modal) != seen_.end())
                return;
            seen_.push_back(modal);
            Step step = std::move(steps_.front());
            steps_.pop_front();
            step(modal);
        });
        timer_.start(10);
    }
    ~ModalAnswers() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " windows never came"; }

private:
    std::deque<Step> steps_;
    QTimer timer_;
    std::vector<QPointer<QWidget>> seen_;
};

} // namespace imgxio::test
