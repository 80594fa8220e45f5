/*
 * Writes the program's help into a folder: a contents page under id 0, a page for each command and
 * one for each dialog. WriteHelpPages turns the main menu into sections, which give the contents
 * page its rows and ProgramCommands its first texts, then builds a document, a frame and the
 * dialogs to read the remaining texts from. Commands and dialogs share one range of ids, and a
 * local function refuses an id used twice. A failed page does not stop the others, but it makes
 * the whole result empty.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/help/help_page_files.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogkit/dialog_bar.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/tool_bar.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/help/help_pages.h>
#include <lacewyn/help/program_dialogs.h>
#include <lacewyn/startup/program_help.h>

#include <platform/atomicfile/atomic_file.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QtDebug>

#include <algorithm>
#include <map>

namespace lacewyn {
namespace {

bool WriteFile(const QString &path, const QString &html) {
    // The view passed to the write points into this array, so it must live until the call has
    // returned.
    const QByteArray bytes = html.toUtf8();
    std::string error;
    if (platform::WriteFileAtomically(path.toStdString(),
                                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                      "~vx", platform::CommitMode::Replace, &error))
        return true;
    qWarning().noquote() << "cannot write" << path << ':' << QString::fromStdString(error);
    return false;
}

QString LoadProgramString(int id) {
    // A command without a prompt has a page without one.
    // text ids: optional
    return App().LoadString(id);
}

// The commands of the menus first (they name them best), then those of the skinned bars, then
// those only the frame's other bars and buttons offer.
std::map<int, CommandHelp> ProgramCommands(const std::vector<MenuSection> &sections,
                                           const CMainFrame &frame) {
    // The first entry for an id stays, as try_emplace ignores later ones: a command found both in
    // a menu and on a bar keeps the text and key hint of its menu item. The map also puts the
    // pages in order of id.
    std::map<int, CommandHelp> commands;
    for (const MenuSection &section : sections)
        for (const CommandHelp &command : section.commands)
            commands.try_emplace(command.id, command);
    for (const auto &popup : MakeBarMenu().popups)
        for (const BarMenuItem &item : popup)
            commands.try_emplace(item.command, DescribeCommand(item.command, item.text, LoadProgramString));
    // These ids come without a text, so CommandHelpPage takes the tip as the title.
    for (int id : kToolBarFixedCommands)
        commands.try_emplace(id, DescribeCommand(id, QString(), LoadProgramString));
    // An action without a number in its data reads as 0 and is passed over, as is one that only
    // opens a submenu.
    for (const QAction *action : frame.findChildren<QAction *>())
        if (const int id = action->data().toInt(); id > 0 && !action->menu())
            commands.try_emplace(id, DescribeCommand(id, action->text(), LoadProgramString));
    for (const CMyDialogBar *bar : frame.findChildren<CMyDialogBar *>())
        for (const QAbstractButton *button : bar->findChildren<QAbstractButton *>())
            if (const int id = ControlId(button); id > 0)
                commands.try_emplace(id, DescribeCommand(id, QString(), LoadProgramString));
    return commands;
}

QString ContentsTitle(const std::vector<MenuSection> &sections) {
    for (const MenuSection &section : sections)
        for (const CommandHelp &command : section.commands)
            if (command.id == kHelpTopics)
                return command.text;
    return QString();
}

} // namespace

std::optional<std::vector<int>> WriteHelpPages(const QString &folder) {
    if (!QDir().mkpath(folder))
        return std::nullopt;
    const QDir dir(folder);
    const std::vector<MenuSection> sections = MenuIndex(MainMenu(), LoadProgramString);
    const QString contents = ContentsTitle(sections);
    std::vector<int> written;
    auto write = [&](int helpId, const QString &html) {
        if (std::ranges::find(written, helpId) != written.end()) {
            qWarning() << "two pages claim help id" << helpId;
            return false;
        }
        // The id is noted before the file is written, so a second page with that id is refused
        // even if the first write failed.
        written.push_back(helpId);
        return WriteFile(dir.filePath(HelpPageName(helpId)), html);
    };

    CLacewyn40Doc doc;
    CMainFrame frame(&doc);
    bool ok = write(0, IndexHtml(contents, sections));
    // The write stands left of the && so that it still runs after an earlier failure, and each
    // failing page gets its own warning.
    for (const auto &[id, command] : ProgramCommands(sections, frame))
        ok = write(id, PageHtml(CommandHelpPage(command), contents)) && ok;

    // Declared after the document and the frame and therefore destroyed before them, which the
    // dialogs need because they were built on both.
    const ProgramDialogs dialogs(doc, frame);
    for (const auto &dialog : dialogs.Dialogs())
        ok = write(dialog->TemplateId(), PageHtml(DialogHelpPage(*dialog), contents)) && ok;
    if (!ok)
        return std::nullopt;
    return written;
}

} // namespace lacewyn
