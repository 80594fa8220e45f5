// Draws arbitrary bytes as a project file the way the open dialog's thumbnails do: the first two
// bytes choose the box's width and height, the rest is the file, read through the program's
// detached project loader. Every input must give a thumbnail inside the box, or the whole box in
// grey with the box as given and no size, with no out-of-bounds access or leak. Nothing drawn
// answers -1, which the replay runner expects of the seeds in corpus/corrupt. The file lives in
// memory (memfd), so the run leaves nothing in the temporary folder.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/thumbnails/thumbnails.h>

#include <testing/test_appcontext.h>

#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A memory file reopened by path for every input, as the dialog opens the file it shows.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("project-thumbnail-fuzz", 0)) {
        if (fd_ < 0)
            std::abort();
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    QString Holding(const uint8_t *data, size_t size) const {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
        return QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }

private:
    int fd_;
};

// A fitted box counts from the given box's top left corner and may be empty along one axis.
bool Inside(const RECT &box, int width, int height) {
    return 0 <= box.left && box.left <= box.right && box.right <= width && 0 <= box.top &&
           box.top <= box.bottom && box.bottom <= height;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static lacewyn::TestAppContext app;
    static lacewyn::ScopedApp scoped(app);
    static const MemoryFile file;
    if (size < 2)
        return 0;
    const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const RECT given{1, 2, 1 + width, 2 + height};
    RECT box = given;
    std::vector<uint8_t> buffer(lacewyn::ThumbnailStride(width) * static_cast<size_t>(height), 0xEE);
    SIZE drawn{-1, -1};
    lacewyn::DrawProjectFileThumbnailWithSize(file.Holding(data + 2, size - 2), box, buffer, drawn,
                                              &lacewyn::LoadDetachedProject);
    if (drawn.cx > 0 && drawn.cy > 0) {
        if (!Inside(box, width, height))
            std::abort();
        return 0;
    }
    const bool grey =
        std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == lacewyn::kThumbnailGrey; });
    if (drawn.cx != 0 || drawn.cy != 0 || !grey || box.left != given.left || box.bottom != given.bottom)
        std::abort();
    return -1;
}
