#pragma once
// The colour-depth and dithering choices the options dialog offers for a work-area type, and the
// verdict it shows for an option.
#include <kvblit/records.h>

#include <vector>

namespace kvblit {

struct DepthEntry {
    int model;
    int imagePalette;
    int kind;
    DWORD minColours;
    DWORD maxColours;
};

inline constexpr int kDepthEntries = 16;
inline constexpr int kDitherCodes = 21;

// Entry n (0-based) is named by text 512 + n.
const DepthEntry &DepthTableEntry(int n);
// The colour count last chosen for entry n, kept for the life of the process, within its range.
DWORD LastDepthCount(int n);
void SetLastDepthCount(int n, DWORD count);

// Whether options can be set for a work area of this type: with the image palette, only the
// undithered palette of the work area's own size; otherwise whatever kvdith can reduce rows to.
bool IsOptionValid(int waType, const KV_CDOPT &options);
// The depth entries valid for the type, in table order.
std::vector<int> ValidDepthEntries(int waType);
// The entry the options belong to (scanning from the last), or -1.
int MatchingDepthEntry(const std::vector<int> &entries, const KV_CDOPT &options);
// The dithering codes valid with the options' model, colours and palette kind.
std::vector<int> ValidDitherCodes(int waType, const KV_CDOPT &options);

enum class ResultIcon { Fail, Ok, Attention };
struct OptionVerdict {
    ResultIcon icon;
    int textId;
};
// available: the availability answer; supported and slow as the display reports them.
OptionVerdict JudgeOption(int available, int supported, int slow, bool fastView);

} // namespace kvblit
