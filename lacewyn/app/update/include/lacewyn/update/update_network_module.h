#pragma once
// The update check's network half, a module beside the program (Qt's network library and its
// dependencies are mapped only once a check runs): what it exports and what the program looks it
// up by.
#include <lacewyn/update/update_fetch.h>

#include <QString>

#include <atomic>
#include <optional>

namespace lacewyn {

inline constexpr char kUpdateNetworkModule[] = "lacewyn_update_network.so";
inline constexpr char kFetchUpdateReplySymbol[] = "LacewynFetchUpdateReply";
inline constexpr char kSystemReportsConnectionSymbol[] = "LacewynSystemReportsConnection";

// FetchUpdateReply's work; reply is set to its answer.
using FetchUpdateReplyFunction = void(const FetchRequest &request, const std::atomic<bool> &abort,
                                      std::optional<QString> &reply);
// SystemReportsConnection's work.
using SystemReportsConnectionFunction = bool();

} // namespace lacewyn
