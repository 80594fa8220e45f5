/*
 * Provides the environment and the doubles that the tests run against. UseConverters writes an INI
 * file into a fresh temporary folder and loads the registry from it, while ScriptedModule holds a
 * converter open so that its table keeps what the test put there. The sink and the source stand at
 * the two ends of a transfer: one records what it is given, the other serves rows from vectors.
 * Temporary folders last until the test program ends, while the error reporter is process-wide and
 * is cleared when its CapturedReports goes.
 */
#include "test_support.h"

#include "lacewyn_test_paths.h"

#include "../../src/read_stages.h"
#include "../../src/registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace imgxio::test {

std::string BinDir() {
    return LACEWYN_BIN_DIR;
}

namespace {

// The folders made for a test program, removed when it ends.
class MadeTempDirs {
public:
    ~MadeTempDirs() {
        std::error_code error;
        for (const std::string &dir : dirs_)
            std::filesystem::remove_all(dir, error);
    }
    void Add(const std::string &dir) { dirs_.push_back(dir); }

private:
    std::vector<std::string> dirs_;
};

} // namespace

std::string RunShell(const std::string &command) {
    std::string out;
    if (std::FILE *pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 256> buffer;
        while (std::fgets(buffer.data(), buffer.size(), pipe))
            out += buffer.data();
        // A failing command that printed something answers with its output; "failed" stands in
        // just for an empty one.
        if (::pclose(pipe) != 0 && out.empty())
            out = "failed";
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

std::string MakeTempDir() {
    // A function static, destroyed at program exit, so a folder outlives the test that made it.
    static MadeTempDirs made;
    std::string name = (std::filesystem::temp_directory_path() / "imgxioXXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards `name` holds the real path. On failure the
    // caller gets an empty string.
    if (!::mkdtemp(name.data()))
        return {};
    made.Add(name);
    return name;
}

void WriteText(const std::string &path, const std::string &text) {
    // The stream is a temporary, closed at the end of this statement, so the text can be read back
    // at once. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string &path) {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScriptedModule::ScriptedModule(const std::string &name) : path_(BinDir() + "/" + name + ".so") {
    // RTLD_LOCAL keeps apart the equal symbol names that several scripted modules export. On
    // failure the test is marked failed but goes on, with table_ still null.
    handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        ADD_FAILURE() << ::dlerror();
        return;
    }
    // dlopen hands back the same instance if the module is already loaded, so its table may hold
    // an earlier test's settings until this reset.
    reinterpret_cast<ScriptedResetFn>(::dlsym(handle_, "ScriptedReset"))();
    table_ = reinterpret_cast<ScriptedTableFn>(::dlsym(handle_, "ScriptedGetTable"))();
}

ScriptedModule::~ScriptedModule() {
    if (handle_)
        ::dlclose(handle_);
}

std::string UseConverters(const std::vector<std::string> &paths) {
    std::string dir = MakeTempDir();
    std::string text = "[Converters]\n";
    for (size_t i = 0; i < paths.size(); ++i)
        text += std::to_string(i) + "=" + paths[i] + "\n";
    WriteText(dir + "/CONVERT.INI", text);
    LoadRegistryFrom(dir + "/CONVERT.INI", BinDir(), dir + "/user/CONVERT.INI");
    return dir;
}

CapturedReports::CapturedReports() {
    // The lambda keeps `this`, so the object must stay where it is while it is registered.
    ImExp_SetErrorReporter([this](QWidget *, int code, const std::string &text) {
        entries.push_back({code, text});
    });
}
CapturedReports::~CapturedReports() {
    // Clears the reporter and does not restore an earlier one, so nested captures would leave the
    // outer one deaf.
    ImExp_SetErrorReporter(nullptr);
}

int RecordingSink::SetSize(int, int, int w, int h) {
    calls.push_back("SetSize");
    width = w, height = h;
    return refuseSize;
}
int RecordingSink::SetFormat(int, int, int f) {
    calls.push_back("SetFormat");
    format = f;
    return 0;
}
int RecordingSink::SetPalette(int, int, const uint8_t *entries, int count) {
    calls.push_back("SetPalette");
    palette.assign(entries, entries + 4 * count);
    return 0;
}
int RecordingSink::SetResolution(int, int, int x, int y) {
    calls.push_back("SetResolution");
    xDpi = x, yDpi = y;
    return 0;
}
int RecordingSink::PutRow(int, int, int row, const uint8_t *data) {
    calls.push_back("PutRow");
    // The row length comes from the recorded width and format, so SetSize and SetFormat must come
    // first. A row sent twice is overwritten here but listed twice in rowOrder.
    rows[row].assign(data, data + PackedRowBytes(FormatBits(format), static_cast<size_t>(width)));
    rowOrder.push_back(row);
    return 0;
}
int RecordingSink::PutAlphaRow(int, int, int row, const uint8_t *data) {
    calls.push_back("PutAlphaRow");
    alphaRows[row].assign(data, data + width * SinkAlphaBits(format) / 8);
    return 0;
}
int RecordingSink::SetAlpha(int, int, int hasAlpha) {
    calls.push_back("SetAlpha");
    alpha = hasAlpha;
    return 0;
}

VectorSource::VectorSource(int format, int width, std::vector<std::vector<uint8_t>> rows)
    : format(format), width(width), rows(std::move(rows)) {}
int VectorSource::GetSize(int, int, int *w, int *h) const {
    *w = width, *h = static_cast<int>(rows.size());
    return 0;
}
int VectorSource::GetFormat(int, int, int *f) const {
    *f = format;
    return 0;
}
int VectorSource::GetPalette(int, int, uint8_t *entries) const {
    // Copies the whole palette, 1024 bytes unless a test resized it; the caller's buffer must have
    // room.
    std::memcpy(entries, palette.data(), palette.size());
    return 0;
}
int VectorSource::GetResolution(int, int, int *x, int *y) const {
    *x = xDpi, *y = yDpi;
    return 0;
}
int VectorSource::GetRow(int, int, int row, uint8_t *buffer) const {
    // The length is that of the stored row, whatever width and format say.
    std::memcpy(buffer, rows.at(static_cast<size_t>(row)).data(), rows[static_cast<size_t>(row)].size());
    return 0;
}
int VectorSource::GetAlphaRow(int, int, int row, uint8_t *buffer) const {
    const auto &a = alphaRows.at(static_cast<size_t>(row));
    std::memcpy(buffer, a.data(), a.size());
    return 0;
}
int VectorSource::HasAlpha(int, int) const {
    // Filling alphaRows is what turns alpha on. It then needs an entry for each row asked for, as
    // GetAlphaRow throws on a missing one.
    return alphaRows.empty() ? 0 : 1;
}

int RecordingProgress::Step(int done, int) {
    calls.push_back("Step");
    ++steps;
    // 0 asks for a cancel. The default cancelAt of -1 matches no count from 0 up.
    return done == cancelAt ? 0 : 1;
}

} // namespace imgxio::test
