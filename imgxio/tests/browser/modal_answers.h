#pragma once
// Answers the modal windows a call opens, one step per window, in order: each step gets the
// window that is modal when its turn comes. Steps left over fail the test.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace imgxio::test {

class ModalAnswers {
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalAnswers(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == last_ || steps_.empty())
                return;
            last_ = modal;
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
    QWidget *last_ = nullptr;
};

} // namespace imgxio::test
