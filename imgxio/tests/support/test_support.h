#pragma once
// Fixtures shared by imgxio's tests: scripted converters, a recording sink, a source over
// plain rows, a memory stream, a registry in a temporary folder and captured reports.
#include "memory_stream.h"
#include "scripted.h"

#include <imgxio/imgxio.h>

#include <map>
#include <string>
#include <vector>

namespace imgxio::test {

// One scripted converter module from the build folder, kept loaded and reset.
class ScriptedModule {
public:
    explicit ScriptedModule(const std::string &name);
    ~ScriptedModule();
    ScriptedTable &operator*() const { return *table_; }
    ScriptedTable *operator->() const { return table_; }
    std::string Path() const { return path_; }

private:
    std::string path_;
    void *handle_ = nullptr;
    ScriptedTable *table_ = nullptr;
};

std::string BinDir();
// Runs a shell command; answers its output (stderr too, trailing blanks cut), or "failed" when it
// failed silently.
std::string RunShell(const std::string &command);
std::string MakeTempDir();
void WriteText(const std::string &path, const std::string &text);
std::string ReadText(const std::string &path);

// Writes a CONVERT.INI listing `paths` under keys 0, 1, ... and loads the registry from it.
std::string UseConverters(const std::vector<std::string> &paths);

// Captures every report while it lives.
class CapturedReports {
public:
    CapturedReports();
    ~CapturedReports();
    struct Entry {
        int code;
        std::string text;
    };
    std::vector<Entry> entries;
};

class RecordingSink : public CAbstractReadWA {
public:
    int SetSize(int, int, int width, int height) override;
    int SetFormat(int, int, int format) override;
    int SetPalette(int, int, const uint8_t *entries, int count) override;
    int SetResolution(int, int, int xDpi, int yDpi) override;
    int PutRow(int, int, int row, const uint8_t *data) override;
    int PutAlphaRow(int, int, int row, const uint8_t *data) override;
    int SetAlpha(int, int, int hasAlpha) override;

    int refuseSize = 0;
    int width = 0, height = 0, format = 0, alpha = -1, xDpi = 0, yDpi = 0;
    std::vector<uint8_t> palette;
    std::vector<std::string> calls;
    std::map<int, std::vector<uint8_t>> rows, alphaRows;
    std::vector<int> rowOrder;
};

// A source over rows held bottom row first.
class VectorSource : public CAbstractWriteWA {
public:
    VectorSource(int format, int width, std::vector<std::vector<uint8_t>> rows);
    int GetSize(int, int, int *width, int *height) const override;
    int GetFormat(int, int, int *format) const override;
    int GetPalette(int, int, uint8_t *entries) const override;
    int GetResolution(int, int, int *xDpi, int *yDpi) const override;
    int GetRow(int, int, int row, uint8_t *buffer) const override;
    int GetAlphaRow(int, int, int row, uint8_t *buffer) const override;
    int HasAlpha(int, int) const override;

    int format, width, xDpi = 72, yDpi = 72;
    std::vector<std::vector<uint8_t>> rows, alphaRows;
    std::vector<uint8_t> palette = std::vector<uint8_t>(1024, 0);
};

class RecordingProgress : public CProgress {
public:
    void Begin() override { calls.push_back("Begin"); }
    void End() override { calls.push_back("End"); }
    int Step(int done, int total) override;
    int cancelAt = -1;
    std::vector<std::string> calls;
    int steps = 0;
};

} // namespace imgxio::test
