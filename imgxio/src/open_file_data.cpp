/*
 * Maps each open dialog to its hook's record under one mutex. The map doesn't own the records, so
 * a hook must unregister before its record dies.
 */
#include "open_file_data.h"

#include <mutex>
#include <unordered_map>

namespace imgxio {

namespace {

struct OpenDialogRegistry {
    std::mutex lock;
    std::unordered_map<QFileDialog *, tagOPENFILEDATA *> records;
};

OpenDialogRegistry &Records() {
    static OpenDialogRegistry registry;
    return registry;
}

} // namespace

void RegisterOpenDialog(QFileDialog *dialog, tagOPENFILEDATA *record) {
    std::lock_guard guard(Records().lock);
    Records().records[dialog] = record;
}

// The lock ends on return, so it doesn't protect the record the pointer leads to.
tagOPENFILEDATA *FindOpenDialog(QFileDialog *dialog) {
    std::lock_guard guard(Records().lock);
    const auto found = Records().records.find(dialog);
    return found == Records().records.end() ? nullptr : found->second;
}

void UnregisterOpenDialog(QFileDialog *dialog) {
    std::lock_guard guard(Records().lock);
    Records().records.erase(dialog);
}

} // namespace imgxio
