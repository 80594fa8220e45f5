// The whole-process start-up benchmark's reference: an empty QMainWindow shown maximised, quitting
// once its first paint is done.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool quitting_ = false;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.showMaximized();
    return QApplication::exec();
}
