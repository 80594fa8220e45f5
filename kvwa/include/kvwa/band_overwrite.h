#pragma once
// A band block for a writer that fills whole rows, such as a scan arriving strip by strip: a
// page it is the first to touch is not zero-filled first, only what it leaves unwritten is, before
// anyone else sees the page. A work area thus always reads as zeros where nothing was written.
namespace KvWA2000 {

// GetBand's flag: the caller writes every byte of every row of the block, row padding included,
// before reading any. Only a block inside one band, without BAND_COPY, takes it into account.
inline constexpr unsigned short BAND_OVERWRITE = 4;

} // namespace KvWA2000
