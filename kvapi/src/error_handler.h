#pragma once
// The per-site error state: one recorded error with its location and message arguments, kept
// until it is shown or cleared; while frozen nothing overwrites it.
#include "error_messages.h"

#include <kvapi.h>

#include <array>
#include <cstdarg>
#include <optional>
#include <string>

namespace kvapi {

class ErrorHandler {
public:
    explicit ErrorHandler(KV_SITE *site);
    // A quiet state shows nothing and touches no host window: a worker thread's own.
    ErrorHandler(KV_SITE *site, bool quiet);
    ~ErrorHandler();
    ErrorHandler(const ErrorHandler &) = delete;
    ErrorHandler &operator=(const ErrorHandler &) = delete;

    // Records a library error; answers the code in force afterwards.
    int Record(int code, const char *source, int line, bool keep);
    // Records 115 for a tool that refused its parameters, with the refusing location.
    void RecordParamsNotOK(KV_TOOL *tool, int toolId, const char *source, int line);
    // Records a code a tool answered; answers the code in force afterwards.
    int RecordToolAnswer(KV_TOOL *tool, int toolId, int code);
    // Forgets tool as the error's tool; answers the tool recorded before.
    KV_TOOL *ResetToolHandle(KV_TOOL *tool);
    void StoreCode(int code) {
        if (!Frozen())
            code_ = code;
    }
    void Clear();
    int Freeze();
    int Unfreeze();
    bool Frozen() const { return freezeCount_ > 0; }

    void SetInt(int index, int value, bool onlyIfClear);
    void SetLong(int index, long value, bool onlyIfClear);
    void SetString(int index, const char *value, bool onlyIfClear);

    // Shows the pending error once (a box, a status-bar text or nothing) and clears it.
    void Show();
    // Records a tool entry point's answer; a tool's own error (512) is shown at once while
    // private processing is on, and then stands as 1024, an error already shown.
    int ReportToolAnswer(KV_TOOL *tool, int toolId, int code);
    bool SetPrivateProcessing(bool on) {
        const bool old = privateProcessing_;
        privateProcessing_ = on;
        return old;
    }

    // Shows a registration failure box at once; answers the box's answer.
    int RegistrationBox(int code, const std::string &argument);

    bool Pending() const { return pending_; }
    int Code() const { return code_; }
    const std::string &Source() const { return source_; }
    int Line() const { return line_; }
    const std::optional<std::string> &StringArgument(int index) const { return args_.strings.at(index); }

private:
    bool MaySetArgument(int index, bool onlyIfClear) const;
    // Help entry k of the recorded tool; -1 when it has none.
    intptr_t AskTool(int k) const;
    void ShowToolError(int helpCode, int textId, bool withDetail);

    KV_SITE *site_;
    bool pending_ = false;
    KV_TOOL *tool_ = nullptr;
    int toolId_ = 0;
    int code_ = 0;
    std::string source_;
    int line_ = 0;
    int freezeCount_ = 0;
    int statusSource_ = 0;
    ErrorArguments args_;
    bool privateProcessing_ = true;
    bool quiet_ = false;
};

// While it lives, the calling thread records the site's errors in a quiet state of its own,
// dropped with the scope: a worker's errors never reach the state the main thread shows.
class ThreadErrorScope {
public:
    explicit ThreadErrorScope(KV_SITE *site);
    ~ThreadErrorScope();
    ThreadErrorScope(const ThreadErrorScope &) = delete;
    ThreadErrorScope &operator=(const ThreadErrorScope &) = delete;

    // The calling thread's own state for the site, or null.
    static ErrorHandler *Current(const KV_SITE *site);

private:
    const KV_SITE *site_;
    ErrorHandler errors_;
    ThreadErrorScope *outer_;
};

// The caption of every box: the host's name, else the library's own.
std::string BoxCaption(KV_SITE *site);
// The tool's menu name without its "&"s; an insert tool speaks for the tool it inserts.
std::string ToolDisplayName(KV_SITE *site, int toolId, KV_TOOL *tool);
int ShowBox(KV_SITE *site, const std::string &text, const char *detail, uint32_t flags);

} // namespace kvapi
