// Every optional service a command waits on is provided by the program's start-up, except the
// pieces not built yet; those are exactly what the README's "What Lacewyn does not do yet" list
// names, one line each.
#include "program_fixture.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/startup/lacewyn40_app.h>
#include <lacewyn/startup/main_frame_shell.h>

#include <QFile>
#include <QStringList>

#include <array>
#include <map>
#include <set>
#include <string>

namespace lacewyn::e2e {
namespace {

struct ServiceNotBuilt {
    const char *name;
    const char *key;
    // Its line in the README's list.
    const char *readmeLine;
};

// The services whose pieces are not built yet. A piece that lands provides its service at start-up
// and leaves this table and the README's list together.
constexpr std::array<ServiceNotBuilt, 0> kServicesNotBuilt{};

// Operations that run a host tool: provided exactly when the program's site has the tool.
struct ServiceOfATool {
    const char *name;
    const char *key;
    const char *idName;
};
constexpr ServiceOfATool kServicesOfTools[] = {
    {"picture-operation", "sharpen", kSharpenTool},
    {"picture-operation", "smooth", kSmoothTool},
};

// The lines of the README's list of what the program does not do yet.
std::set<std::string> ReadmeNotDoneLines() {
    QFile readme(QStringLiteral(LACEWYN_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    std::set<std::string> listed;
    bool inSection = false;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("## ")))
            inSection = line == QStringLiteral("## What Lacewyn does not do yet");
        else if (inSection && line.startsWith(QStringLiteral("- ")))
            listed.insert(line.mid(2).trimmed().toStdString());
    }
    return listed;
}

std::string Describe(const ServiceRegistry::Key &service) {
    return service.first + (service.second.empty() ? "" : "/" + service.second);
}

TEST_F(ProgramTest, EveryServiceTheCommandsWaitOnIsProvidedOrListedAsNotBuilt) {
    ASSERT_TRUE(StartProgram());
    const ServiceRegistry &registry = static_cast<MainFrameShell *>(Program().Frame())->Services();
    std::map<ServiceRegistry::Key, const char *> notBuilt;
    for (const ServiceNotBuilt &row : kServicesNotBuilt)
        notBuilt.emplace(ServiceRegistry::Key{row.name, row.key}, row.readmeLine);
    std::map<ServiceRegistry::Key, const char *> ofTools;
    for (const ServiceOfATool &row : kServicesOfTools)
        ofTools.emplace(ServiceRegistry::Key{row.name, row.key}, row.idName);

    for (const ServiceRegistry::Key &service : registry.GatedServices()) {
        const bool provided = registry.HasNamed(service.first, service.second);
        if (const auto tool = ofTools.find(service); tool != ofTools.end())
            EXPECT_EQ(provided, ToolRegistered(App().ToolSite(), tool->second)) << Describe(service);
        else if (notBuilt.contains(service))
            EXPECT_FALSE(provided) << Describe(service)
                                   << " is provided now: take it out of the table and the README";
        else
            EXPECT_TRUE(provided) << Describe(service)
                                  << " is not provided by start-up and not listed as not built";
    }
    for (const auto &[service, line] : notBuilt)
        EXPECT_TRUE(registry.GatedServices().contains(service)) << Describe(service) << " serves no command";
}

TEST(ServiceTable, TheReadmeListsExactlyThePiecesNotBuilt) {
    std::set<std::string> expected;
    for (const ServiceNotBuilt &row : kServicesNotBuilt)
        expected.insert(row.readmeLine);
    const std::set<std::string> listed = ReadmeNotDoneLines();
    for (const std::string &line : expected)
        EXPECT_TRUE(listed.contains(line)) << "the README does not list: " << line;
    for (const std::string &line : listed)
        EXPECT_TRUE(expected.contains(line))
            << "the README lists what no missing service stands for: " << line;
}

} // namespace
} // namespace lacewyn::e2e
