// The help pages: what a dialog's page and the contents hold, and that every dialog class of the
// program's sources is built for its page.
#include "testing/fusion_application.h"
#include "testing/test_appcontext.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/help/help_page_files.h>
#include <lacewyn/help/help_pages.h>
#include <lacewyn/help/program_dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lacewyn {
namespace {

// Initializing this variable registers the environment before main runs, so gtest sets it up ahead
// of the first test. gtest owns the object and deletes it.
const auto *const kEnvironment =
    testing::AddGlobalTestEnvironment(new test::FusionApplicationEnvironment("lacewyn_help_tests"));

// Every class of the sources that derives, directly or through others, from CTmHelpDlg and is
// itself no other's base: the dialogs a user can meet.
std::set<QString> DialogClassesInSources() {
    // Captures the class name and its first base. "class CCanvasDlg : public CTmHelpDlg" gives
    // CCanvasDlg and CTmHelpDlg; an attribute before the name and a "final" after it are skipped.
    // A dialog must therefore name its dialog base first, with "public" and without a namespace,
    // to be found.
    static const QRegularExpression declaration(QStringLiteral(
        R"(class\s+(?:\[\[[^\]]*\]\]\s*|__attribute__\(\([^)]*\)\)\s*)?(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))"));
    std::multimap<QString, QString> derived; // base -> class
    // Only headers are searched, so a dialog class declared in a source file does not take part in
    // the check.
    QDirIterator headers(QStringLiteral(LACEWYN_SOURCE_DIR "/lacewyn"), {QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        const QString path = headers.next();
        // Dialogs that exist only for tests need no help page.
        if (path.contains(QStringLiteral("/tests/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : declaration.globalMatch(text))
            derived.emplace(match.captured(2), match.captured(1));
    }
    std::set<QString> leaves;
    // Walks down the inheritance tree from the common base. If B derives from A and A from
    // CTmHelpDlg, A is opened for its children but only B is kept, because A is itself a base.
    std::vector<QString> open{QStringLiteral("CTmHelpDlg")};
    while (!open.empty()) {
        const QString base = open.back();
        open.pop_back();
        const auto [first, last] = derived.equal_range(base);
        for (auto it = first; it != last; ++it) {
            open.push_back(it->second);
            if (derived.count(it->second) == 0)
                leaves.insert(it->second);
        }
    }
    return leaves;
}

// Strips the namespace, as the names read from the sources have none: "lacewyn::CCanvasDlg"
// becomes "CCanvasDlg". The meta object knows a class by its own name only if the class has
// Q_OBJECT; otherwise it reports the nearest base that has it.
QString ClassName(const QObject &object) {
    return QString::fromLatin1(object.metaObject()->className()).section(QStringLiteral("::"), -1);
}

// Compares the dialogs that are built with those the sources declare, so a new dialog class that
// is not added to ProgramDialogs fails here by name.
TEST(HelpPages, EveryDialogClassOfTheProgramIsBuiltForItsPage) {
    TestAppContext app;
    // Made before the document and the frame and destroyed after them, so both live entirely
    // within this context.
    ScopedApp current(app);
    CLacewyn40Doc doc;
    CMainFrame frame(&doc);
    const ProgramDialogs dialogs(doc, frame);
    std::set<QString> built;
    std::set<int> helpIds;
    for (const auto &dialog : dialogs.Dialogs()) {
        // A class built twice, as the stored-piece chooser is, counts once here, while its objects
        // still need different help ids below.
        built.insert(ClassName(*dialog));
        EXPECT_GT(dialog->TemplateId(), 0) << ClassName(*dialog).toStdString();
        EXPECT_TRUE(helpIds.insert(dialog->TemplateId()).second) << dialog->TemplateId();
    }
    const std::set<QString> sources = DialogClassesInSources();
    // Guards the loop below, which would pass without checking anything if the source folder were
    // wrong or the pattern matched nothing.
    ASSERT_GT(sources.size(), 20u);
    // Checked in one direction only: a class that is built but not found in the sources is no
    // failure.
    for (const QString &name : sources)
        EXPECT_TRUE(built.contains(name)) << name.toStdString() << " has no help page";
}

// Puts one widget of several kinds into a dialog that is never shown, the state in which the
// program's own dialogs are read.
TEST(HelpPages, ADialogsPageHoldsItsTitleAndTheTextsItShows) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Canvas Settings"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *group = new QGroupBox(QStringLiteral("Count of Fabric"));
    // Adding a widget to the layout makes the dialog its parent, so DialogHelpPage finds it among
    // the children and the dialog deletes it.
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("stitches per &inch")));
    auto *units = new QComboBox;
    units->addItems({QStringLiteral("Centimeters"), QStringLiteral("Inches")});
    layout->addWidget(units);
    layout->addWidget(new QCheckBox(QStringLiteral("&Square stitch")));
    layout->addWidget(new QPushButton(QStringLiteral("Fish && Chips")));
    auto *hidden = new QPushButton(QStringLiteral("Never shown"));
    layout->addWidget(hidden);
    // An explicit hide is what sets this button apart from its neighbours, which are not visible
    // either.
    hidden->hide();
    layout->addWidget(new QLabel(QStringLiteral("<b>Bold</b> text")));

    const HelpPage page = DialogHelpPage(dialog);
    EXPECT_EQ(page.title, QStringLiteral("Canvas Settings"));
    // The whole list is compared, so the order counts and the text of the hidden button would make
    // it fail.
    EXPECT_EQ(page.texts, QStringList({QStringLiteral("Count of Fabric"), QStringLiteral("stitches per inch"),
                                       QStringLiteral("Centimeters, Inches"), QStringLiteral("Square stitch"),
                                       QStringLiteral("Fish & Chips"), QStringLiteral("Bold text")}));
    const QString html = PageHtml(page, QStringLiteral("Help Topics"));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Canvas Settings</title>")));
    // The page keeps the plain "Fish & Chips"; the ampersand is escaped only when the HTML is
    // made.
    EXPECT_TRUE(html.contains(QStringLiteral("Fish &amp; Chips")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"index.html\">Help Topics</a>")));
}

TEST(HelpPages, TheContentsListEveryMenuCommandWithItsKeysAndPrompt) {
    // Only one command gets a string, with prompt and tip split by the line break; the others show
    // that an empty string is accepted.
    const StringLookup strings = [](int id) {
        return id == kNewProject ? QStringLiteral("Create a new project\nNew") : QString();
    };
    const std::vector<MenuSection> sections = MenuIndex(MainMenu(), strings);
    // Indexing creates missing entries, so a wrong section title or id shows up as an empty text
    // in the comparisons below and not as a crash.
    std::map<QString, std::map<int, CommandHelp>> byTitle;
    for (const MenuSection &section : sections)
        for (const CommandHelp &command : section.commands)
            byTitle[section.title][command.id] = command;
    const CommandHelp &create = byTitle[QStringLiteral("File")][kNewProject];
    EXPECT_EQ(create.text, QStringLiteral("New Project"));
    EXPECT_EQ(create.keys, QStringLiteral("Ctrl+N"));
    EXPECT_EQ(create.prompt, QStringLiteral("Create a new project"));
    EXPECT_EQ(create.tip, QStringLiteral("New"));
    EXPECT_EQ(byTitle[QStringLiteral("File > Get Picture")][kPictureFromDisk].text,
              QStringLiteral("Disk..."));
    EXPECT_EQ(byTitle[QStringLiteral("Help")][kHelpTopics].text, QStringLiteral("Help Topics"));

    std::set<int> listed;
    for (const auto &[title, commands] : byTitle)
        for (const auto &[id, command] : commands)
            listed.insert(id);
    // Every command the menu reports must be listed under some section, whichever one that is.
    for (int id : MainMenuCommands())
        EXPECT_TRUE(listed.contains(id)) << id;

    const QString html = IndexHtml(QStringLiteral("Help Topics"), sections);
    // Ties the link to the command's number: the row of kNewProject must point to the file that
    // WriteHelpPages names after the same id.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"57600.html\">New Project</a></td><td>Ctrl+N</td>"
                                             "<td>Create a new project</td>")));
}

// Runs the whole path from menu, bars and dialogs to files on disk, then reads two of the pages
// back.
TEST(HelpPages, TheFolderHoldsTheContentsAndAPageForEveryCommandAndDialog) {
    TestAppContext app(kStandardLook, {{kNewProject, QStringLiteral("Create a new project\nNew")}});
    ScopedApp current(app);
    // The slash at the end matters, as the file names are appended to this string directly.
    const QString folder = app.RootPath() + QStringLiteral("/help/");
    const std::optional<std::vector<int>> written = WriteHelpPages(folder);
    ASSERT_TRUE(written.has_value());
    // A sample of each source: the contents page, commands, and dialogs by their template ids, of
    // which 129 is the canvas dialog read below.
    for (int id : {0, kNewProject, kContextHelpButton, kStepStart, 129, 383, 406})
        EXPECT_NE(std::ranges::find(*written, id), written->end()) << id;
    // Each id that is reported as written must have its file, under the name the links use.
    for (int id : *written)
        EXPECT_TRUE(QFile::exists(folder + HelpPageName(id))) << id;
    QFile canvas(folder + QStringLiteral("129.html"));
    ASSERT_TRUE(canvas.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(canvas.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Canvas Settings</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Square stitch")));
    QFile create(folder + QStringLiteral("57600.html"));
    ASSERT_TRUE(create.open(QIODevice::ReadOnly));
    // The prompt given to the test context must arrive on the command's page as a paragraph, cut
    // off before the line break and the tip.
    EXPECT_TRUE(QString::fromUtf8(create.readAll()).contains(QStringLiteral("<p>Create a new project</p>")));
}

} // namespace
} // namespace lacewyn
