#pragma once
// The question before a modified project is closed: Yes saves it (asking for a name when it
// has none), No drops the changes, Cancel keeps it open.
#include <QString>

#include <functional>

namespace lacewyn {

class CLacewyn40Doc;

inline constexpr int kAskToSaveStringId = 61707;

// askPath asks for a file name (in and out) and answers false when cancelled. Answers whether
// the caller may go on: false after Cancel or a failed save (the user was told why).
bool SaveModifiedDocument(CLacewyn40Doc &doc, const std::function<bool(QString &path)> &askPath);

} // namespace lacewyn
