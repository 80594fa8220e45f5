// Every text id the program loads is in the program's own string table. The ids come from a
// scan of every loading call in the sources at build time, so a new call cannot slip past.
#include <lacewyn/services/program_strings.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace lacewyn::e2e {
namespace {

struct TextIdSite {
    int id;
    const char *site;
};

struct UnknownSite {
    const char *site;
    const char *argument;
};

const std::vector<TextIdSite> &LoadedTextIds() {
    static const std::vector<TextIdSite> sites{
#define LW_TEXT_ID(id, site) {id, site},
#define LW_TEXT_SITE_UNKNOWN(site, argument)
#include "text_id_sites.inc"
#undef LW_TEXT_ID
#undef LW_TEXT_SITE_UNKNOWN
    };
    return sites;
}

const std::vector<UnknownSite> &UnknownSites() {
    static const std::vector<UnknownSite> sites{
#define LW_TEXT_ID(id, site)
#define LW_TEXT_SITE_UNKNOWN(site, argument) {site, argument},
#include "text_id_sites.inc"
#undef LW_TEXT_ID
#undef LW_TEXT_SITE_UNKNOWN
    };
    return sites;
}

TEST(ProgramStrings, EveryTextIdTheProgramLoadsIsInItsTable) {
    ASSERT_GT(LoadedTextIds().size(), 100u) << "the scan found too few loading calls";
    std::map<int, std::string> missing;
    for (const TextIdSite &use : LoadedTextIds())
        if (!platform::FindModuleString(ProgramStrings(), use.id))
            missing[use.id] += std::string(missing[use.id].empty() ? "" : ", ") + use.site;
    std::string report;
    for (const auto &[id, sites] : missing)
        report += "\n  " + std::to_string(id) + " (loaded at " + sites + ")";
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " text ids are missing from the string table:" << report;
}

TEST(ProgramStrings, EveryLoadingCallNamesItsTextIds) {
    std::string report;
    for (const UnknownSite &site : UnknownSites())
        report += "\n  " + std::string(site.site) + ": " + site.argument;
    EXPECT_TRUE(UnknownSites().empty())
        << "these calls load a text whose id the scan cannot tell; name the ids with a "
           "\"// text ids:\" comment above the call:"
        << report;
}

} // namespace
} // namespace lacewyn::e2e
