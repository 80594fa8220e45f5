#pragma once
// The program's help pages, made from its own tables: the main menu as the contents (each
// command's text, keys and prompt), one page per command and one per dialog or palette. A page
// holds only the texts the program itself shows.
#include <lacewyn/frame/main_menu.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace lacewyn {

inline constexpr char kHelpContentsPage[] = "index.html";

struct HelpPage {
    QString title;
    QStringList texts; // in the order the program shows them
};

struct CommandHelp {
    int id = 0;
    QString text;   // as the menu or bar names the command, without mnemonic marks
    QString keys;   // the accelerators, or the menu's key hint
    QString prompt; // the status-bar prompt
    QString tip;    // the tool tip
};

struct MenuSection {
    QString title; // the pop-up's path, e.g. "File > Get Picture"
    std::vector<CommandHelp> commands;
};

// A label as shown: "&&" is one "&", a single "&" marks the mnemonic and is dropped.
QString ShownText(const QString &label);

// The dialog's title and the texts of its labels, buttons, group boxes, lists and tabs.
HelpPage DialogHelpPage(const QWidget &dialog);

// loadString answers the program's string of an id (empty when it has none).
using StringLookup = std::function<QString(int id)>;

// A command's texts: text names it (the menu's, with a key hint after a tab, or the bar's).
CommandHelp DescribeCommand(int id, const QString &text, const StringLookup &loadString);
// The menu's commands, one section per pop-up in menu order.
std::vector<MenuSection> MenuIndex(const std::vector<MenuEntry> &menu, const StringLookup &loadString);

HelpPage CommandHelpPage(const CommandHelp &command);

// A page, linked back to the contents whose title is contentsTitle.
QString PageHtml(const HelpPage &page, const QString &contentsTitle);
// The contents: every section with its commands, each linked to its page.
QString IndexHtml(const QString &title, const std::vector<MenuSection> &sections);

// The page file of a help id.
QString HelpPageName(int helpId);

} // namespace lacewyn
