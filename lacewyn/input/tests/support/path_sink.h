#pragma once
// A work-area sink that also notes which reading path fed it: the plain Qt path announces itself
// with Reserved2, the codec loader with Reserved1(1); imgxio calls neither.
#include <lacewyn/input/sinks.h>

namespace picturefiles::test {

class PathSink : public CReadFileWA {
public:
    int Reserved1(int value) override {
        codecPath = value == 1;
        return 0;
    }
    int Reserved2(int, int) override {
        plainPath = true;
        return 0;
    }
    bool plainPath = false;
    bool codecPath = false;
};

class RecordingProgress : public CProgress {
public:
    void Begin() override { calls.push_back("Begin"); }
    void End() override { calls.push_back("End"); }
    int Step(int done, int) override {
        calls.push_back("Step" + std::to_string(done));
        return done == stopAt ? 0 : 1;
    }
    int stopAt = -1;
    std::vector<std::string> calls;
};

} // namespace picturefiles::test
