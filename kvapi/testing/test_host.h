#pragma once
// A host for tests and tools: the site's profile reads an INI file, every box is recorded
// instead of shown, and the program module can be replaced.
#include <kvapi.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kvapi::testing {

struct RecordedBox {
    std::string text;
    std::string caption;
    std::string detail; // empty when none was given
    uint32_t flags = 0;
};

class TestHost {
public:
    // cache: the registration cache path; empty (or too long for the site) runs without one.
    TestHost(std::filesystem::path ini, const std::string &cache);
    ~TestHost();
    TestHost(const TestHost &) = delete;
    TestHost &operator=(const TestHost &) = delete;

    KV_SITE *Site() { return &site_; }
    const std::vector<RecordedBox> &Boxes() const { return boxes_; }
    void ClearBoxes() { boxes_.clear(); }
    // The module VXGetInstance answers; null (the default) is the running program.
    void SetProgramModule(void *module) { program_ = module; }
    void SetHostName(std::string name) { hostName_ = std::move(name); }
    const std::filesystem::path &Ini() const { return ini_; }
    int DocumentReferencesTaken() const { return documentAddRefs_; }
    int ToolBarUpdates() const { return toolBarUpdates_; }
    // The background colour tools read and set (white at start), and the help topics asked for.
    COLORREF Background() const { return background_; }
    void SetBackground(COLORREF colour) { background_ = colour; }
    const std::vector<int> &HelpTopics() const { return helpTopics_; }
    // The help file pane help opens (none at start).
    void SetHelpPath(std::string path) { helpPath_ = std::move(path); }
    // References the library holds on each host document object.
    int DocumentReferences(void *object) const {
        auto found = documentRefs_.find(object);
        return found == documentRefs_.end() ? 0 : found->second;
    }

    // VXInitSitePrivateData, remembered for the destructor's VXFreeSitePrivateData.
    int Init();
    void Free();

private:
    template <typename Interface> struct Bound {
        Interface iface;
        TestHost *host;
    };
    template <typename Interface> static TestHost &HostOf(Interface *self) {
        return *reinterpret_cast<Bound<Interface> *>(self)->host;
    }
    static int GetHostName(KV_HOSTAPP *self, char *buffer, int size);
    static void *GetInstance(KV_HOSTAPP *self);
    static int ErrorMessageBox(KV_HOSTERROROUT *self, QWidget *owner, const char *text, const char *caption,
                               const char *detail, uint32_t flags);
    static int AddRefObj(KV_HOSTDOCUMENT *self, void *object);
    static int ReleaseObj(KV_HOSTDOCUMENT *self, void *object);
    static int GetProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int fallback);
    static int GetProfileString(KV_HOSTSERVICES *self, const char *section, const char *key,
                                const char *fallback, char *buffer, int size);
    static int WriteProfileInt(KV_HOSTSERVICES *self, const char *section, const char *key, int value);
    static int WriteProfileString(KV_HOSTSERVICES *self, const char *section, const char *key,
                                  const char *text);

    std::filesystem::path ini_;
    std::string hostName_;
    void *program_ = nullptr;
    std::vector<RecordedBox> boxes_;
    std::map<void *, int> documentRefs_;
    int documentAddRefs_ = 0;
    int toolBarUpdates_ = 0;
    COLORREF background_ = 0xFFFFFF;
    std::vector<int> helpTopics_;
    std::string helpPath_;
    KV_HOSTAPP_TABLE appTable_{};
    KV_HOSTERROROUT_TABLE errorTable_{};
    KV_HOSTSERVICES_TABLE servicesTable_{};
    KV_HOSTDOCUMENT_TABLE documentTable_{};
    Bound<KV_HOSTAPP> app_{};
    Bound<KV_HOSTERROROUT> errorOut_{};
    Bound<KV_HOSTSERVICES> services_{};
    Bound<KV_HOSTDOCUMENT> document_{};
    KV_SITE site_{};
};

} // namespace kvapi::testing
