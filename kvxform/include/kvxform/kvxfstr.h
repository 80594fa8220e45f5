#pragma once
// Nearest-neighbour stretch of every plane of a source site into a rectangle of a destination site.
#include <cstddef>
#include <cstdint>
#include <kvxform/access.h>
#include <kvxform/export.h>
#include <kvxform/kvxform.h>
#include <kvxform/planes.h>
#include <memory>

class KVXFORM_API KVXFSTR {
public:
    // What the options word asks of an axis; stored, while the stretch is always nearest-neighbour.
    enum StrOpt { kStrOptNone = 0, kStrOpt1 = 1, kStrOpt2 = 2 };

    KVXFSTR(const KVXFORM &destinationToSource, KVXFPLANESITE &source, int options);
    KVXFSTR(const KVXFSTR &other);
    KVXFSTR &operator=(const KVXFSTR &other);
    ~KVXFSTR();

    // Fills `target` of every plane of `destination`; `abort` is accepted and never polled.
    void Stretch(KVXFPLANESITE &destination, const RECT &target, KV_ABORT *abort);

    friend struct KvxfstrInspector;

private:
    // How often the tables were filled and allocated, so their reuse can be checked.
    struct TableCounters {
        int columnFills = 0;
        int rowFills = 0;
        int columnAllocations = 0;
        int rowAllocations = 0;
    };

    KVXFORM_LOCAL void CreateTables(const RECT &target);
    KVXFORM_LOCAL static void FillRoughTable(int32_t *table, int32_t first, int32_t count,
                                             const XFFACT &factor);
    KVXFORM_LOCAL static StrOpt GetStrOpt(const XFFACT &factor, int options);
    KVXFORM_LOCAL void StretchPlane(KVXFREADACCESS &source, KVXFACCESS &destination, const RECT &target);
    KVXFORM_LOCAL void FreeXTables();
    KVXFORM_LOCAL void FreeYTables();
    KVXFORM_LOCAL void FreeBufferRow();
    KVXFORM_LOCAL void DropTables();

    KVXFORM transform_;
    KVXFPLANESITE *source_;
    StrOpt xOption_;
    StrOpt yOption_;
    RECT lastTarget_{0, 0, 0, 0};
    int64_t columnCapacity_ = 0;
    int64_t rowCapacity_ = 0;
    std::unique_ptr<int32_t[]> columns_;
    std::unique_ptr<int32_t[]> rows_;
    std::unique_ptr<unsigned char[]> bufferRow_;
    std::size_t bufferRowSize_ = 0;
    TableCounters counters_;
};
