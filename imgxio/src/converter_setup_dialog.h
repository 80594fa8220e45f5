#pragma once
// "Converter Setup": install, remove, set up and inspect the listed converters. Controls carry
// their numbers as object names (list 110, type 104, path 115, buttons 111 to 114, Close 1).
#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace imgxio {

class Registry;

class ConverterSetupDialog : public QDialog {
    Q_OBJECT
public:
    ConverterSetupDialog(Registry &registry, QWidget *owner);

    // Asks for a library to install; empty when the user cancelled.
    std::function<QString(QWidget *)> chooseLibrary;
    // Shows a warning with the warning icon.
    std::function<void(QWidget *, const QString &)> warn;

    void Install();
    void Remove();
    void RunSetup();
    void RunAbout();

private:
    void Fill(int select);
    void Refresh();
    Registry &registry_;
    QListWidget *list_;
    QLabel *type_;
    QLabel *path_;
    QPushButton *remove_;
    QPushButton *setup_;
    QPushButton *about_;
};

} // namespace imgxio
