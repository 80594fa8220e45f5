#pragma once
// The device's own window: the scan mode, resolution and bit depth as the device has them now,
// with the choices it allows. Only what the user touches is set on the device.
#include <sane/sane.h>

#include <QDialog>

#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;

namespace twain32 {

class SourceDialog : public QDialog {
public:
    struct Hooks {
        std::function<void()> scan;
        std::function<void()> cancel;
    };
    SourceDialog(SANE_Handle handle, const QString &title, QWidget *parent, Hooks hooks);

    void SetScanning(bool scanning);
    void ReloadOptions();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FillOption(QComboBox *box, const char *name);
    void OnChosen(QComboBox *box, const char *name);

    SANE_Handle handle_;
    Hooks hooks_;
    QComboBox *mode_;
    QComboBox *resolution_;
    QComboBox *depth_;
    QPushButton *scan_;
    QLabel *status_;
};

} // namespace twain32
