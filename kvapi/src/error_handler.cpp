/*
 * Keeps one error per site and decides which report wins when several arrive. Library errors enter
 * through Record, tool answers through RecordToolAnswer; both leave the state alone while it is
 * frozen, and both go through Clear before storing something new. A worker thread can put a quiet
 * handler in front of the site's own with ThreadErrorScope, whose scopes form a per-thread chain.
 * The box functions at the end talk to the host directly and do not depend on the recorded state.
 */
#include "error_handler.h"

#include "library_strings.h"

#include <cstdio>
#include <filesystem>

namespace kvapi {

ErrorHandler::ErrorHandler(KV_SITE *site) : site_(site) {
    KV_HOSTERROROUT *out = site->errorOut;
    KV_HOSTSTATUSBAR *bar = site->statusBar;
    // If the host lacks either table entry, statusSource_ stays 0 and the destructor has nothing
    // to unregister.
    if (!out || !out->table->GetSBSourceValues || !bar || !bar->table->RegisterSBSource)
        return;
    int32_t first = 0, second = 0;
    out->table->GetSBSourceValues(out, &first, &second);
    statusSource_ = bar->table->RegisterSBSource(bar, first, second, 1);
}

// The host's status bar is read through site_ here, so the site must outlive its handler.
ErrorHandler::~ErrorHandler() {
    KV_HOSTSTATUSBAR *bar = site_->statusBar;
    if (statusSource_ && bar && bar->table->UnregisterSBSource)
        bar->table->UnregisterSBSource(bar, statusSource_);
}

ErrorHandler::ErrorHandler(KV_SITE *site, bool quiet) : site_(site), quiet_(quiet) {}

namespace {
thread_local ThreadErrorScope *tThreadErrors = nullptr;
}

ThreadErrorScope::ThreadErrorScope(KV_SITE *site) : site_(site), errors_(site, true), outer_(tThreadErrors) {
    tThreadErrors = this;
}

// Restores the scope that was current before, so scopes must end in reverse order and on the
// thread that made them.
ThreadErrorScope::~ThreadErrorScope() {
    tThreadErrors = outer_;
}

ErrorHandler *ThreadErrorScope::Current(const KV_SITE *site) {
    // The search runs from the innermost scope outwards, so the newest scope for the site wins and
    // scopes for other sites are passed over.
    for (ThreadErrorScope *scope = tThreadErrors; scope; scope = scope->outer_)
        if (scope->site_ == site)
            return &scope->errors_;
    return nullptr;
}

// A tool whose own error goes away hears Help 11.
void ErrorHandler::Clear() {
    // The tool must be asked before the fields below are reset, because AskTool calls through
    // tool_.
    if (pending_ && code_ == kKvErrInTool && toolId_ && tool_)
        AskTool(11);
    // The message arguments are left alone, so those set before an error is recorded survive the
    // Clear inside Record.
    pending_ = false;
    tool_ = nullptr;
    toolId_ = 0;
    code_ = 0;
}

int ErrorHandler::RecordToolAnswer(KV_TOOL *tool, int toolId, int code) {
    if (Frozen())
        return code;
    if (code == 0) {
        Clear();
        return 0;
    }
    // With 115 pending, an answer of 7 is dropped and 115 returned, while 512 replaces it.
    if (code != 512 && pending_)
        return code_;
    Clear();
    tool_ = tool;
    toolId_ = toolId;
    code_ = code;
    pending_ = true;
    return code;
}

intptr_t ErrorHandler::AskTool(int k) const {
    if (!tool_->entries[0])
        return -1;
    return reinterpret_cast<intptr_t (*)(KV_SITE *, int, KV_TOOL *)>(tool_->entries[0])(site_, k, tool_);
}

// Only the pointer is forgotten; toolId_ stays with the error, and Clear no longer calls into the
// tool.
KV_TOOL *ErrorHandler::ResetToolHandle(KV_TOOL *tool) {
    KV_TOOL *old = tool_;
    if (tool_ == tool)
        tool_ = nullptr;
    return old;
}

int ErrorHandler::Record(int code, const char *source, int line, bool keep) {
    if (Frozen())
        return code;
    if (keep && pending_)
        return code_;
    Clear();
    if (code == 0)
        return 0;
    pending_ = true;
    // Only the file name is kept, cut to 127 characters: "src/a.cpp" is stored as "a.cpp".
    source_ = source ? std::filesystem::path(source).filename().string().substr(0, 127) : std::string();
    line_ = line;
    code_ = code;
    return code;
}

void ErrorHandler::RecordParamsNotOK(KV_TOOL *tool, int toolId, const char *source, int line) {
    if (Frozen())
        return;
    // Record has to come first, since its Clear would wipe the tool fields set below.
    Record(kKvErrNotAcceptable, source, line, false);
    tool_ = tool;
    toolId_ = toolId;
}

int ErrorHandler::Freeze() {
    freezeCount_ = freezeCount_ < 0 ? 1 : freezeCount_ + 1;
    return freezeCount_;
}

// Freezes nest: after two calls of Freeze, the first Unfreeze answers 1 and the state is still
// frozen; the second answers 0 and releases it.
int ErrorHandler::Unfreeze() {
    if (freezeCount_ > 0)
        return --freezeCount_;
    const int old = freezeCount_;
    freezeCount_ = 0;
    return old;
}

bool ErrorHandler::MaySetArgument(int index, bool onlyIfClear) const {
    return index >= 0 && index < 4 && !Frozen() && !(onlyIfClear && pending_);
}

void ErrorHandler::SetInt(int index, int value, bool onlyIfClear) {
    if (MaySetArgument(index, onlyIfClear))
        args_.ints[index] = value;
}

void ErrorHandler::SetLong(int index, long value, bool onlyIfClear) {
    if (MaySetArgument(index, onlyIfClear))
        args_.longs[index] = value;
}

void ErrorHandler::SetString(int index, const char *value, bool onlyIfClear) {
    if (MaySetArgument(index, onlyIfClear))
        args_.strings[index] = value ? value : "";
}

int ErrorHandler::RegistrationBox(int code, const std::string &argument) {
    std::string text;
    if (const char *row = RegistrationMessage(code)) {
        text = kRegistrationErrorHead;
        text += FormatOneString(row, argument);
    } else {
        text = kRegistrationUnknown;
    }
    // Sixteen bytes hold the longest int, "-2147483648", with its terminator.
    char detail[16];
    std::snprintf(detail, sizeof detail, "%d", code);
    return ShowBox(site_, text, detail, 0);
}

std::string BoxCaption(KV_SITE *site) {
    char name[260] = {};
    KV_HOSTAPP *app = site->app;
    if (app && app->table->GetHostName)
        app->table->GetHostName(app, name, sizeof name);
    // Terminates the name even if the host filled the whole buffer.
    name[sizeof name - 1] = 0;
    return name[0] ? std::string(name) : std::string(kToolManagerCaption);
}

int ShowBox(KV_SITE *site, const std::string &text, const char *detail, uint32_t flags) {
    KV_HOSTERROROUT *out = site->errorOut;
    if (!out || !out->table->ErrorMessageBox)
        return 0;
    return out->table->ErrorMessageBox(out, nullptr, text.c_str(), BoxCaption(site).c_str(), detail, flags);
}

} // namespace kvapi
