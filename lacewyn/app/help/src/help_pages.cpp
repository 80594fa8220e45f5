/*
 * Collects the texts of dialogs and commands and renders them as HTML. MenuIndex walks the menu
 * tree and describes each command, and IndexHtml makes the contents page from the resulting
 * sections. A single page goes through a HelpPage, a title with a list of texts, which
 * DialogHelpPage or CommandHelpPage fills and PageHtml renders. Texts stay plain until the HTML is
 * put together and are escaped there, once.
 */
#include <lacewyn/help/help_pages.h>

#include <lacewyn/commands/accelerator_table.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QWidget>

namespace lacewyn {
namespace {

// Labels that come out empty or are already listed add nothing, so a caption used by several
// widgets appears once, at its first place.
void AddText(QStringList &texts, const QString &label) {
    const QString shown = ShownText(label).simplified();
    if (!shown.isEmpty() && !texts.contains(shown))
        texts << shown;
}

QString LabelText(const QLabel &label) {
    // Labels that are not marked as plain text go through the HTML reader, which drops their tags:
    // "<b>Bold</b> text" gives "Bold text".
    return label.textFormat() == Qt::PlainText ? label.text()
                                               : QTextDocumentFragment::fromHtml(label.text()).toPlainText();
}

void AddWidgetTexts(QStringList &texts, const QWidget &widget) {
    if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
        AddText(texts, LabelText(*label));
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
        // Push buttons, check boxes and radio buttons all arrive here, as they share this base
        // class.
        AddText(texts, button->text());
    } else if (const auto *box = qobject_cast<const QGroupBox *>(&widget)) {
        AddText(texts, box->title());
    } else if (const auto *combo = qobject_cast<const QComboBox *>(&widget)) {
        QStringList items;
        for (int index = 0; index < combo->count(); ++index)
            items << ShownText(combo->itemText(index));
        AddText(texts, items.join(QStringLiteral(", ")));
    } else if (const auto *tabs = qobject_cast<const QTabWidget *>(&widget)) {
        for (int index = 0; index < tabs->count(); ++index)
            AddText(texts, tabs->tabText(index));
    }
}

// The accelerator table has priority over the hint in the menu text, which is used only if the
// table has no entry for the command. Several keys for one command are joined with commas.
QString Keys(int id, const QString &menuHint) {
    QStringList keys;
    for (const Accelerator &entry : AcceleratorTable())
        if (entry.command == id)
            keys << QKeySequence(entry.key).toString(QKeySequence::NativeText);
    return keys.isEmpty() ? menuHint : keys.join(QStringLiteral(", "));
}

void CollectSections(const std::vector<MenuEntry> &entries, const QString &title,
                     const StringLookup &loadString, std::vector<MenuSection> &sections) {
    MenuSection section{title, {}};
    // The popups wait here until the section of this level is stored, so a menu's own commands
    // come before those of its submenus. The pointers lead into the caller's entries, which do not
    // change during the recursion.
    std::vector<std::pair<QString, const std::vector<MenuEntry> *>> popups;
    for (const MenuEntry &entry : entries) {
        if (!entry.items.empty())
            popups.emplace_back(title + QStringLiteral(" > ") + ShownText(QString::fromUtf8(entry.text)),
                                &entry.items);
        else if (entry.id > 0)
            section.commands.push_back(DescribeCommand(entry.id, QString::fromUtf8(entry.text), loadString));
    }
    if (!section.commands.empty())
        sections.push_back(std::move(section));
    for (const auto &[popupTitle, items] : popups)
        CollectSections(*items, popupTitle, loadString, sections);
}

QString Escaped(const QString &text) {
    return text.toHtmlEscaped();
}

QString Document(const QString &title, const QString &body) {
    // Both values go into one arg call, which fills the places in a single pass, so a "%1" inside
    // the body stays as it is. The body must already be HTML; only the title is escaped here.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                          "<body>\n<h1>%1</h1>\n%2</body></html>\n")
        .arg(Escaped(title), body);
}

} // namespace

// Removes the mnemonic marks of a label: "&Square stitch" gives "Square stitch", and "Fish &&
// Chips" gives "Fish & Chips", because the character after a mark is copied whatever it is. A
// single mark at the very end is dropped.
QString ShownText(const QString &label) {
    QString shown;
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size())
            ++i;
        else if (label[i] == u'&')
            continue;
        shown += label[i];
    }
    return shown;
}

HelpPage DialogHelpPage(const QWidget &dialog) {
    HelpPage page{ShownText(dialog.windowTitle()), {}};
    // Children of a dialog that was never shown count as hidden, so isHidden alone would leave the
    // page empty. The attribute is set once show or hide has been called on a widget, so only
    // children hidden on purpose are left out.
    for (const QWidget *child : dialog.findChildren<QWidget *>())
        if (!child->isHidden() || !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            AddWidgetTexts(page.texts, *child);
    return page;
}

// Splits a menu text at its tab and a program string at its line break. "New Project\tCtrl+N"
// gives the text and the key hint, and "Create a new project\nNew" gives the prompt and the tip.
// Without a separator indexOf returns -1, for which left returns the whole string, and the second
// part stays empty.
CommandHelp DescribeCommand(int id, const QString &text, const StringLookup &loadString) {
    const qsizetype tab = text.indexOf(u'\t');
    const QString string = loadString(id);
    const qsizetype lineBreak = string.indexOf(u'\n');
    return {.id = id,
            .text = ShownText(text.left(tab)).trimmed(),
            .keys = Keys(id, tab < 0 ? QString() : text.mid(tab + 1)),
            .prompt = string.left(lineBreak),
            .tip = lineBreak < 0 ? QString() : string.mid(lineBreak + 1)};
}

std::vector<MenuSection> MenuIndex(const std::vector<MenuEntry> &menu, const StringLookup &loadString) {
    std::vector<MenuSection> sections;
    for (const MenuEntry &popup : menu)
        CollectSections(popup.items, ShownText(QString::fromUtf8(popup.text)), loadString, sections);
    return sections;
}

HelpPage CommandHelpPage(const CommandHelp &command) {
    HelpPage page{command.text.isEmpty() ? command.tip : command.text, {}};
    for (const QString &text : {command.keys, command.prompt, command.tip})
        AddText(page.texts, text);
    // The tip may have become the title, and a tip can equal the command's text; either way the
    // page would show it twice.
    page.texts.removeAll(page.title);
    return page;
}

QString PageHtml(const HelpPage &page, const QString &contentsTitle) {
    QString body;
    for (const QString &text : page.texts)
        body += QStringLiteral("<p>%1</p>\n").arg(Escaped(text));
    body += QStringLiteral("<p><a href=\"%1\">%2</a></p>\n")
                .arg(QString::fromLatin1(kHelpContentsPage), Escaped(contentsTitle));
    return Document(page.title, body);
}

QString IndexHtml(const QString &title, const std::vector<MenuSection> &sections) {
    QString body;
    for (const MenuSection &section : sections) {
        body += QStringLiteral("<h2>%1</h2>\n<table>\n").arg(Escaped(section.title));
        for (const CommandHelp &command : section.commands)
            body += QStringLiteral("<tr><td><a href=\"%1\">%2</a></td><td>%3</td><td>%4</td></tr>\n")
                        .arg(HelpPageName(command.id), Escaped(command.text), Escaped(command.keys),
                             Escaped(command.prompt));
        body += QStringLiteral("</table>\n");
    }
    return Document(title, body);
}

// Both the links of the contents page and the file names come from here, so they agree: 0 is the
// contents page and 57600 is "57600.html".
QString HelpPageName(int helpId) {
    return helpId == 0 ? QString::fromLatin1(kHelpContentsPage) : QStringLiteral("%1.html").arg(helpId);
}

} // namespace lacewyn
