#pragma once
// What the pane test plug-in records and how the tests steer it.
#include <QThread>

#include <cstdint>
#include <vector>

enum : uint32_t { kPaneTestPing = 0x8001, kPaneTestCloseSelf = 0x8002 };

struct PaneTestCall {
    int key;
    uint32_t message;
    uintptr_t wParam;
    bool mainThread;
};

struct PaneTestState {
    std::vector<PaneTestCall> calls;
    std::vector<QThread *> threads;
    int editChanges = 0;
    int clampTo = 50;
    int keyAfterClose = 0;
    int refuseClose = 0;
};
