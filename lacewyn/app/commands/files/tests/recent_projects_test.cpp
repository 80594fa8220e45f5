/*
 * Checks RenewRecentProjects against a profile filled by hand, one table row per situation. Each
 * row writes its stored paths key by key, renews the list with one saved path, and compares the
 * result twice: through ReadRecentProjects and through the raw keys. The raw look matters because
 * a reader that stops early would not show an entry left behind it.
 */
#include <lacewyn/document/project/recent_projects.h>

#include <testing/test_appcontext.h>

#include <gtest/gtest.h>

#include <set>

namespace lacewyn {
namespace {

QString Key(int index) {
    return QStringLiteral("LAST%1").arg(index);
}

// Numbered("p", 2) gives /projects/p0.cse and /projects/p1.cse. A stem holding a place marker such
// as %1 would upset the second arg call.
QStringList Numbered(const QString &stem, int count) {
    QStringList paths;
    for (int index = 0; index < count; ++index)
        paths << QStringLiteral("/projects/%1%2.cse").arg(stem).arg(index);
    return paths;
}

struct RecentCase {
    const char *name;
    QStringList stored; // LAST0, LAST1, ... as written before the save; "" leaves a gap
    QStringList missing;
    QString saved;
    // Both the reader's result and the raw keys: every key from its length on must be empty.
    QStringList expected;
};

// Must stay in the namespace of RecentCase, where GoogleTest finds it by argument lookup;
// otherwise a failure prints the case as raw bytes.
void PrintTo(const RecentCase &c, std::ostream *os) {
    *os << c.name;
}

class RecentProjectsTable : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentProjectsTable, RenewsTheListAndLeavesNoStaleKeys) {
    const RecentCase &c = GetParam();
    TestAppContext app;
    Profile &profile = app.Settings();
    for (int index = 0; index < c.stored.size(); ++index)
        profile.WriteProfileString(QStringLiteral("WIZARD"), Key(index), c.stored[index]);
    const std::set<QString> missing(c.missing.begin(), c.missing.end());

    // The predicate answers from the case alone, so the made-up paths need not exist on disk.
    RenewRecentProjects(profile, c.saved, [&](const QString &path) { return !missing.count(path); });

    EXPECT_EQ(ReadRecentProjects(profile), c.expected);
    // A removed key reads as an empty string, which compares equal to QString().
    for (int index = 0; index < 40; ++index)
        EXPECT_EQ(profile.GetProfileString(QStringLiteral("WIZARD"), Key(index)),
                  index < c.expected.size() ? c.expected[index] : QString())
            << "key " << index;
}

QStringList Appended(QStringList list, const QString &path) {
    list << path;
    return list;
}

const QStringList kFull = Numbered(QStringLiteral("p"), kRecentProjectsKept);

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentProjectsTable,
    ::testing::Values(
        RecentCase{"FirstSaveStartsTheList", {}, {}, "/p/a.cse", {"/p/a.cse"}},
        RecentCase{"ListedPathKeepsItsPlace",
                   {"/p/a.cse", "/p/b.cse", "/p/c.cse"},
                   {},
                   "/p/b.cse",
                   {"/p/a.cse", "/p/b.cse", "/p/c.cse"}},
        RecentCase{"NewPathIsAppended",
                   {"/p/a.cse", "/p/b.cse"},
                   {},
                   "/p/c.cse",
                   {"/p/a.cse", "/p/b.cse", "/p/c.cse"}},
        RecentCase{"MissingFilesAreDroppedWithoutAStaleTail",
                   {"/p/a.cse", "/p/gone1.cse", "/p/b.cse", "/p/gone2.cse"},
                   {"/p/gone1.cse", "/p/gone2.cse"},
                   "/p/c.cse",
                   {"/p/a.cse", "/p/b.cse", "/p/c.cse"}},
        RecentCase{"AFullListDropsItsOldestForTheNewPath",
                   kFull,
                   {},
                   "/p/new.cse",
                   Appended(kFull.mid(1), "/p/new.cse")},
        RecentCase{"AFullListKeepsAListedPath", kFull, {}, kFull[5], kFull},
        RecentCase{"AKeyPastTheReadersLimitIsRemoved", Appended(kFull, "/p/stale.cse"), {}, kFull[0], kFull},
        RecentCase{"PathsDifferingOnlyInCaseAreTwoProjects",
                   {"/p/Rose.cse"},
                   {},
                   "/p/rose.cse",
                   {"/p/Rose.cse", "/p/rose.cse"}},
        RecentCase{"AGapEndsTheListAndWhatLayBeyondGoes",
                   {"/p/a.cse", "", "/p/b.cse"},
                   {},
                   "/p/c.cse",
                   {"/p/a.cse", "/p/c.cse"}}),
    [](const ::testing::TestParamInfo<RecentCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace lacewyn
