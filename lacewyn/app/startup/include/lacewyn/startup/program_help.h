#pragma once
// The program's help: pages of its own in a "help" folder beside it, "<help id>.html" for a
// dialog or control and "index.html" for the contents, shown in one help window.
#include <QPointer>
#include <QString>
#include <QTextBrowser>

namespace lacewyn {

class ProgramHelp {
public:
    explicit ProgramHelp(const QString &programFolder);
    ~ProgramHelp();
    ProgramHelp(const ProgramHelp &) = delete;
    ProgramHelp &operator=(const ProgramHelp &) = delete;

    // True when the contents page is installed.
    bool Installed() const;
    // The page of helpId, or the contents when it has none (helpId 0: the contents). Nothing
    // happens without the contents page.
    void Show(int helpId);
    // The help window once shown, null before.
    QTextBrowser *Window() const { return window_; }

private:
    QString folder_;
    QPointer<QTextBrowser> window_;
};

} // namespace lacewyn
