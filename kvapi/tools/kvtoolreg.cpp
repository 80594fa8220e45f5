// kvtoolreg INI CACHE: starts the tool registry as a host would, lists the registered tools and
// says whether they came from the cache or had to be rebuilt. The program is this executable.
#include "test_host.h"

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// Identity of the cache file: a rebuild replaces it (or removes it when it cannot be written).
std::optional<std::pair<ino_t, timespec>> CacheIdentity(const std::string &path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return std::make_pair(info.st_ino, info.st_mtim);
}

bool SameIdentity(const std::optional<std::pair<ino_t, timespec>> &a,
                  const std::optional<std::pair<ino_t, timespec>> &b) {
    if (!a || !b)
        return !a && !b;
    return a->first == b->first && a->second.tv_sec == b->second.tv_sec &&
           a->second.tv_nsec == b->second.tv_nsec;
}

void PrintBoxes(const kvapi::testing::TestHost &host) {
    for (const auto &box : host.Boxes())
        std::fprintf(stderr, "%s: %s%s%s\n", box.caption.c_str(), box.text.c_str(),
                     box.detail.empty() ? "" : " #", box.detail.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INI CACHE\n", argv[0]);
        return 2;
    }
    const std::string cache = argv[2];
    kvapi::testing::TestHost host(argv[1], cache);
    if (cache.size() >= sizeof host.Site()->cachePath) {
        std::fprintf(stderr, "cache path too long\n");
        return 2;
    }
    const auto before = CacheIdentity(cache);
    const bool started = host.Init() == 1;
    PrintBoxes(host);
    if (!started) {
        std::fprintf(stderr, "the tool registry did not start\n");
        return 1;
    }
    KV_SITE *site = host.Site();
    const int count = VXGetRegToolNumber(site);
    for (int slot = VXGetRegToolItem(site, 0); slot;
         slot = VXGetRegToolItem(site, static_cast<uint16_t>(slot))) {
        char id[20], menu[50], group[80], library[260];
        VXGetRegToolIDName(site, slot, id, sizeof id);
        VXGetRegToolMenuName(site, kvapi::KvToolKey(slot), kKvKeyNumber, menu, sizeof menu);
        VXGetRegToolGroupName(site, kvapi::KvToolKey(slot), kKvKeyNumber, group, sizeof group);
        VXGetRegToolDLLName(site, kvapi::KvToolKey(slot), kKvKeyNumber, library, sizeof library);
        std::printf("%d\t%s\t%s\t%s\t%s\n", slot, id, menu, group, library);
    }
    host.Free();
    const bool rebuilt = cache.empty() || !SameIdentity(before, CacheIdentity(cache));
    std::printf("%d tools %s\n", count, rebuilt ? "rebuilt" : "from cache");
    return 0;
}
