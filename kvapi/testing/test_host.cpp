/*
 * Provides the basic host that the library needs in order to start: an application, a document, an
 * error output and services, all held in one object and put on a site. The constructor fills the
 * tables and the site, after which Init and Free hand that site to the library. Profile calls read
 * and write the given ini file, while message boxes, help topics and reference counts are kept in
 * memory for a test to check. Callbacks find their TestHost through the self pointer.
 */
#include "test_host.h"

#include <platform/ini/ini_file.h>
#include <platform/module/module.h>

#include <cstring>

namespace kvapi::testing {
namespace {

uint32_t Version(int callbacks) {
    return (static_cast<uint32_t>(callbacks) << 16) | 1;
}

} // namespace

TestHost::TestHost(std::filesystem::path ini, const std::string &cache) : ini_(std::move(ini)) {
    appTable_.GetHostName = &GetHostName;
    appTable_.GetInstance = &GetInstance;
    // Pane dialogs have no in-place frame to be owned by; tool-bar updates are counted.
    appTable_.GetActiveOLEFrameWnd = [](KV_HOSTAPP *) -> QWidget * { return nullptr; };
    servicesTable_.UpdateToolBar = [](KV_HOSTSERVICES *self, intptr_t) {
        return ++HostOf(self).toolBarUpdates_;
    };
    errorTable_.ErrorMessageBox = &ErrorMessageBox;
    servicesTable_.GetProfileInt = &GetProfileInt;
    servicesTable_.GetProfileString = &GetProfileString;
    servicesTable_.WriteProfileInt = &WriteProfileInt;
    servicesTable_.WriteProfileString = &WriteProfileString;
    // Reads the colour that SetBackgroundColor last stored; both answer 0.
    servicesTable_.GetBackgroundColor = [](KV_HOSTSERVICES *self, COLORREF *colour) {
        *colour = HostOf(self).background_;
        return 0;
    };
    servicesTable_.SetBackgroundColor = [](KV_HOSTSERVICES *self, COLORREF colour) {
        HostOf(self).background_ = colour;
        return 0;
    };
    appTable_.GetCntHelpPath = [](KV_HOSTAPP *self, char *buffer, int size) {
        const std::string &path = HostOf(self).helpPath_;
        // The path is given whole or not at all: a path of 10 characters needs a size of 11 for
        // the terminator. With less room the answer is 0 and the buffer is untouched.
        if (size <= 0 || path.size() >= static_cast<size_t>(size))
            return 0;
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<int>(path.size());
    };
    appTable_.CallStandardHelp = [](KV_HOSTAPP *self, void *, int stringId) {
        HostOf(self).helpTopics_.push_back(stringId);
        return 1;
    };
    documentTable_.AddRefObj = &AddRefObj;
    documentTable_.ReleaseObj = &ReleaseObj;
    app_ = {{&appTable_, Version(13)}, this};
    document_ = {{&documentTable_, Version(37)}, this};
    errorOut_ = {{&errorTable_, Version(2)}, this};
    services_ = {{&servicesTable_, Version(16)}, this};
    site_.version = 1;
    // A cache path that does not fit together with its terminator is left out, not cut short.
    if (cache.size() < sizeof site_.cachePath)
        std::memcpy(site_.cachePath, cache.c_str(), cache.size() + 1);
    site_.app = &app_.iface;
    site_.errorOut = &errorOut_.iface;
    site_.services = &services_.iface;
    site_.document = &document_.iface;
}

TestHost::~TestHost() {
    // Runs before the members are destroyed, because site_ points to interfaces and tables inside
    // this object.
    Free();
}

int TestHost::Init() {
    return VXInitSitePrivateData(&site_);
}

void TestHost::Free() {
    VXFreeSitePrivateData(&site_);
}

int TestHost::GetHostName(KV_HOSTAPP *self, char *buffer, int size) {
    const std::string &name = HostOf(self).hostName_;
    if (!buffer || size < 1)
        return 0;
    // A long name is cut to leave room for the terminator: 10 characters into a size of 8 give 7
    // and a return value of 7.
    const size_t length = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

void *TestHost::GetInstance(KV_HOSTAPP *self) {
    // Without a program set for the test, the running program's own module is the answer.
    void *program = HostOf(self).program_;
    return program ? program : platform::ProgramModule();
}

int TestHost::ErrorMessageBox(KV_HOSTERROROUT *self, QWidget *, const char *text, const char *caption,
                              const char *detail, uint32_t flags) {
    // No box appears, so a test never waits for a click. Null texts are stored as empty strings.
    HostOf(self).boxes_.push_back({text ? text : "", caption ? caption : "", detail ? detail : "", flags});
    return 1;
}

int TestHost::AddRefObj(KV_HOSTDOCUMENT *self, void *object) {
    // documentAddRefs_ only grows, while documentRefs_ holds the balance per object. A new object
    // starts at 0, so its first call returns 1.
    ++HostOf(self).documentAddRefs_;
    return ++HostOf(self).documentRefs_[object];
}

int TestHost::ReleaseObj(KV_HOSTDOCUMENT *self, void *object) {
    // The balance may go below zero: a release without an earlier AddRefObj returns -1. The object
    // itself is not touched.
    return --HostOf(self).documentRefs_[object];
}

int TestHost::GetProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int fallback) {
    return platform::GetPrivateProfileInt(section, key, fallback, HostOf(self).ini_);
}

int TestHost::GetProfileString(KV_HOSTSERVICES *self, const char *section, const char *key,
                               const char *fallback, char *buffer, int size) {
    if (!buffer || size < 1)
        return 0;
    // A null fallback counts as empty. A value too long for the buffer is cut as in GetHostName,
    // and the length returned leaves out the terminator.
    const std::string value =
        platform::GetPrivateProfileString(section, key, fallback ? fallback : "", HostOf(self).ini_);
    const size_t length = std::min(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, value.data(), length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

int TestHost::WriteProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int value) {
    // Stored as decimal text in the same file that GetProfileInt reads, so a written value can be
    // read back.
    return platform::WritePrivateProfileString(section, key, std::to_string(value), HostOf(self).ini_) ? 1
                                                                                                       : 0;
}

int TestHost::WriteProfileString(KV_HOSTSERVICES *self, const char *section, const char *key,
                                 const char *text) {
    // Null text is written as an empty value and not passed on as null.
    return platform::WritePrivateProfileString(section, key, text ? text : "", HostOf(self).ini_) ? 1 : 0;
}

} // namespace kvapi::testing
