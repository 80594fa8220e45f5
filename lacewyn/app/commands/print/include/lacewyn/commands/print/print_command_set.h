#pragma once
// The print commands as rows of the program's command table: print and preview in each print
// mode, the two pop-up menus that choose the mode, print setup, the brand list and the two
// exports to picture files.
//
//   auto &set = *new PrintCommandSet(doc, site, window); // owned by window
//   set.Register(frame.Commands());
#include <lacewyn/commands/print/print_driver.h>
#include <lacewyn/render/dialogs/print_commands.h>

#include <QObject>

#include <memory>
#include <vector>

class QWidget;

namespace lacewyn {

class CLacewyn40View;
class CommandTable;
class ViewFrame;

// A command that prints or previews in one mode.
struct PrintModeCommand {
    int id;
    int mode;
    bool preview;
    const char *text; // the pop-up menu's item
};
// The print menu's items, then the preview menu's, in menu order.
const std::vector<PrintModeCommand> &PrintModeCommands();

class PrintCommandSet : public QObject, private PrintCommandHost {
public:
    PrintCommandSet(CLacewyn40Doc &doc, PrintSite &site, QObject *parent = nullptr);
    // The set keeps the site.
    PrintCommandSet(CLacewyn40Doc &doc, std::unique_ptr<PrintSite> site, QObject *parent = nullptr);
    ~PrintCommandSet() override;

    PrintDriver &Driver() { return driver_; }
    PrintCommands &Commands() { return commands_; }

    // Every id of the set gets its row. The document's command-state rules decide when the
    // commands the document rules cover are enabled; the pop-ups and the remaining mode
    // commands of the view need a chart.
    void Register(CommandTable &table);

private:
    bool RunDialog(QDialog &dialog) override;
    bool WriteImageFile(const QImage &image) override;
    void PrintBrand(const QString &brandPath) override;
    void ShowModeMenu(CommandTable &table, bool preview);

    std::unique_ptr<PrintSite> ownedSite_;
    CLacewyn40Doc &doc_;
    PrintSite &site_;
    PrintDriver driver_;
    PrintCommands commands_;
};

// The program's print commands over its frame and view, registered in table and owned by
// window.
PrintCommandSet &InstallPrintCommands(CommandTable &table, CLacewyn40Doc &doc, CLacewyn40View *view,
                                      ViewFrame &frame, QWidget &window);

} // namespace lacewyn
