/*
 * Implements the AppContext interface on in-memory members and one temporary folder. A test builds
 * the context with a look and strings, may queue box answers, runs the code it is testing, then
 * reads back the recorded messages, status texts and bitmap requests. Both kinds of message box
 * end in one private function, which records the call before it picks an answer. Records are only
 * appended, so their indexes count from construction.
 */
#pragma once
// An application context for tests: every folder and its own profile inside a temporary
// folder, default options for the chosen look, a given string table, scripted message-box
// answers, and a record of what was shown.
#include <lacewyn/appcontext.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace lacewyn {

struct TestString {
    int id;
    QString text;
};

class TestAppContext : public AppContext {
public:
    struct ShownMessage {
        QString text;
        unsigned style;
        bool kvBox;      // shown through KvMessageBox rather than the standard box
        QString caption; // empty: the program's title
    };

    explicit TestAppContext(int look = kStandardLook, std::vector<TestString> strings = {})
        : profile_(std::make_unique<QSettings>(root_.filePath(QStringLiteral("profile.ini")),
                                               QSettings::IniFormat)),
          strings_(std::move(strings)) {
        const QString root = root_.path() + u'/';
        folders_ = {root + "program/", root + "userData/", root + "userData/DATA/",
                    root + "program/lacewyn.INI"};
        QDir().mkpath(folders_.program);
        // Missing parents are created too, so this also makes userData; the ini file itself is not
        // created.
        QDir().mkpath(folders_.brand);
        options_.winInterface = look;
        options_.palettesColors = look;
        options_.palettesStitches = look;
        // LoadString's binary search needs this order. Equal ids keep the order they were given
        // in, so the first one given is found.
        std::ranges::stable_sort(strings_, {}, &TestString::id);
    }

    const AppFolders &Folders() const override { return folders_; }
    QString ResolveProgramFile(const QString &name, bool forWrite) const override {
        // A write goes to the user's folder whether or not the file exists, spelled as asked.
        if (forWrite)
            return folders_.userData + name;
        // The user's folder is searched first, so its copy hides the program's. The result carries
        // the spelling found on disk.
        for (const QString &folder : {folders_.userData, folders_.program})
            for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (entry.compare(name, Qt::CaseInsensitive) == 0)
                    return folder + entry;
        return {};
    }
    Profile &Settings() override { return profile_; }
    AppOptions &Options() override { return options_; }
    QString LoadString(int id) const override {
        const auto found = std::ranges::lower_bound(strings_, id, {}, &TestString::id);
        return found != strings_.end() && found->id == id ? found->text : QString();
    }
    QPixmap LoadSkinBitmap(int id) const override {
        skinRequests_.push_back(id);
        return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
    }
    // Every skin bitmap asked for, in order.
    const std::vector<int> &SkinRequests() const { return skinRequests_; }
    const ChartSymbolTable &SymbolTable() const override { return symbolTable_; }
    QString DefaultGuiFontName() const override { return QStringLiteral("Liberation Sans"); }

    int StandardMessageBox(const QString &text, unsigned style, const QString &caption = {}) override {
        return Show(text, style, false, caption);
    }
    int KvMessageBox(const QString &text, unsigned style) override { return Show(text, style, true); }
    void SetStatusText(const QString &text) override { statusTexts_.push_back(text); }

    // The next box answers this; without a queued answer a box answers its first button.
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    const std::vector<ShownMessage> &ShownMessages() const { return shown_; }
    const QStringList &StatusTexts() const { return statusTexts_; }
    QString RootPath() const { return root_.path(); }

private:
    int Show(const QString &text, unsigned style, bool kvBox, const QString &caption = {}) {
        shown_.push_back({text, style, kvBox, caption});
        // Both kinds of box share this queue, and an answer is not checked against the buttons in
        // the style.
        if (!answers_.empty()) {
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        static constexpr int kFirstButton[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
        // The mask drops the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves index 4
        // and IDYES. A set beyond the table answers IDOK.
        const unsigned set = style & 0x0F;
        return set < std::size(kFirstButton) ? kFirstButton[set] : IDOK;
    }

    mutable std::vector<int> skinRequests_;
    // Must stay declared before profile_: the profile's path is built from it, and the folder must
    // outlive the QSettings, which writes pending changes when destroyed.
    QTemporaryDir root_;
    Profile profile_;
    AppFolders folders_;
    AppOptions options_;
    std::vector<TestString> strings_;
    ChartSymbolTable symbolTable_ = BuildChartSymbolTable();
    std::deque<int> answers_;
    std::vector<ShownMessage> shown_;
    QStringList statusTexts_;
};

} // namespace lacewyn
