#pragma once
// The work-area library: raster images with copy-on-write band pages, accesses, bands, rectangle
// copy and row converters.
#include <kvwa/refobj.h>
#include <kvwa/wa_conv.h>
#include <kvwa/wa_wrappers.h>
#include <kvwa/work_area.h>
