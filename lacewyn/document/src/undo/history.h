#pragma once
// A packed history of at most N entries, index 0 the newest: a null entry is followed only by
// null entries. Pushing drops the oldest; nothing here allocates, so a caller that made the new
// entry first can never leave a history half shifted.
#include <array>
#include <cstddef>
#include <utility>

namespace lacewyn {

template <typename Entry, std::size_t N>
void PushNewest(std::array<Entry, N> &history, Entry entry) noexcept {
    for (std::size_t i = N - 1; i > 0; --i)
        history[i] = std::move(history[i - 1]);
    history[0] = std::move(entry);
}

template <typename Entry, std::size_t N> Entry PopNewest(std::array<Entry, N> &history) noexcept {
    Entry newest = std::move(history[0]);
    for (std::size_t i = 0; i + 1 < N; ++i)
        history[i] = std::move(history[i + 1]);
    history[N - 1] = Entry();
    return newest;
}

template <typename Entry, std::size_t N> void ClearHistory(std::array<Entry, N> &history) noexcept {
    for (Entry &entry : history)
        entry = Entry();
}

} // namespace lacewyn
