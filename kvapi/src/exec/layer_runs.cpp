// Runs over a document: each layer's image and mask in turn, or the whole document by the tool.
#include "run_context.h"

using KvWA2000::WA;

namespace kvapi::exec {
namespace {

int NoDocument(KV_SITE *site) {
    return RunError(site, kKvErrNotFound, __LINE__);
}

// input is borrowed; the WaPtr in RunLayers keeps it alive during the call.
struct LayerPart {
    int layer;
    WA *input;
    int entryOffset; // 0 the image, 4 the mask
};

// One layer image or mask through the tool; the result replaces it.
int RunLayerPart(RunContext &run, const HostDocument &document, const LayerPart &part, const SIZE &size,
                 std::optional<int> progress, WaPtr &last) {
    const ToolParamsAccess &params = run.params;
    const DocumentCalls &calls = document.Calls();
    // The same work area serves as both input and source, and must be set before ChooseOutput
    // reads the parameters.
    params.SetWorkArea(kKvInputParam, part.input);
    params.SetWorkArea(kKvSourceParam, part.input);
    OutputChoice output = ChooseOutput(params, run.method, &size);
    if (output.error)
        return output.error;
    run.output = output.output;
    // The tool gets the layer's offset before its begin entry and may change it; the value is read
    // back after the rows.
    if (params.Has(kKvLayerOffsetParam) && calls.GetLayerOffset)
        if (const int code =
                params.SetPoint(kKvLayerOffsetParam,
                                calls.GetLayerOffset(document.Interface(), document.Object(), part.layer)))
            return code;
    int result = CallProcessEntry(run, kKvEntryProcessBegin + part.entryOffset);
    if (!result) {
        // The rows cover the output's size, which may differ from the input's.
        const RECT whole{0, 0, run.output->GetW(), run.output->GetH()};
        result = RowLoop(run, whole, nullptr, nullptr, progress, part.entryOffset, nullptr, nullptr);
    }
    if (params.Has(kKvLayerOffsetParam) && calls.SetLayerOffset) {
        const POINT offset = params.Point(kKvLayerOffsetParam);
        calls.SetLayerOffset(document.Interface(), document.Object(), part.layer, offset.x, offset.y);
    }
    // Reached whether the begin entry and the rows succeeded or not, whereas the layer is replaced
    // only on success.
    CallProcessEnd(run, part.entryOffset);
    const auto replace = part.entryOffset ? calls.SetLayerMaskWA : calls.SetLayerImageWA;
    if (!result && replace)
        replace(document.Interface(), document.Object(), part.layer, run.output.get());
    // Keeps the output alive after the parameter is cleared, because RunLayers needs the type of
    // the last one.
    last = run.output;
    params.SetWorkArea(kKvOutputParam, nullptr);
    return result;
}

} // namespace

// Makes two passes over the layers: the first adds up the rows for the progress display, the
// second runs the tool on each image and then its mask. The first error ends the second pass, and
// layers already replaced are not put back here.
int RunLayers(RunContext &run) {
    KV_SITE *site = run.site;
    const ToolParamsAccess &params = run.params;
    HostDocument document = HostDocument::OfWindow(site, ActiveImageWindow(site));
    if (!document)
        return NoDocument(site);
    const DocumentCalls &calls = document.Calls();
    if (!calls.GetNumberOfLayers || !calls.GetLayerImageWA || !calls.GetDocSize)
        return NoDocument(site);
    KV_HOSTDOCUMENT *host = document.Interface();
    void *object = document.Object();
    SIZE size = calls.GetDocSize(host, object);
    // Starts as the document's full size. The tool may change it, and it is read again after the
    // layers to get the new size.
    if (params.Has(kKvDocumentRectParam))
        if (const int code = params.SetRect(kKvDocumentRectParam, RECT{0, 0, size.cx, size.cy}))
            return code;
    const int layers = calls.GetNumberOfLayers(host, object);
    // Masks are counted and processed only if the tool has a begin entry for them.
    const bool maskEntries = run.Entry(kKvEntryProcessBegin + kKvEntryMaskOffset) != nullptr;
    run.rowTotal = 0;
    // Two images of 100 rows and one mask of 100 rows make a rowTotal of 300. The conditions must
    // match those of the second pass, or the total would not fit the rows processed.
    for (int layer = 0; layer < layers; ++layer) {
        if (WaPtr image = AdoptWA(calls.GetLayerImageWA(host, object, layer)))
            run.rowTotal += image->GetH();
        if (maskEntries && calls.GetLayerMaskWA)
            if (WaPtr mask = AdoptWA(calls.GetLayerMaskWA(host, object, layer)))
                run.rowTotal += mask->GetH();
    }
    // Empty means the tool asked for no progress; a held 0 means the host returned no handle.
    std::optional<int> progress;
    if (!params.Int(kKvNoProgressParam))
        progress = OpenProgress(site, ProgressText(run).c_str());
    run.rowCount = 0;
    WaPtr last;
    int result = 0;
    for (int layer = 0; layer < layers && !result; ++layer) {
        WaPtr image = AdoptWA(calls.GetLayerImageWA(host, object, layer));
        WaPtr mask = calls.GetLayerMaskWA ? AdoptWA(calls.GetLayerMaskWA(host, object, layer)) : nullptr;
        if (image)
            result = RunLayerPart(run, document, {layer, image.get(), 0}, size, progress, last);
        if (!result && mask && maskEntries)
            result =
                RunLayerPart(run, document, {layer, mask.get(), kKvEntryMaskOffset}, size, progress, last);
    }
    if (progress)
        CloseProgress(site, *progress);
    if (params.Has(kKvDocumentRectParam)) {
        RECT rect{};
        VXGetParameter(site, run.tool, kKvDocumentRectParam, 0, &rect);
        // A rectangle from -10, -10 to 110, 90 makes a document of 120 by 100.
        size = {rect.right - rect.left, rect.bottom - rect.top};
        params.SetPoint(kKvNewSizeParam, POINT{size.cx, size.cy});
    }
    // last is set once a part has got as far as its rows or its begin entry, even if that failed;
    // without one the document's size and type stay as they are.
    if (last && calls.SetDocSize)
        calls.SetDocSize(host, object, size.cx, size.cy, last->GetType());
    if (calls.UpdateWindow)
        calls.UpdateWindow(host, object);
    return result;
}

// Prepares the active layer as source, describes the document in the parameters and calls the
// begin entry alone; no row loop follows here. The document is kept in run, so its reference
// outlives this function.
int RunWholeDocument(RunContext &run) {
    KV_SITE *site = run.site;
    const ToolParamsAccess &params = run.params;
    run.document = params.Document(kKvDocumentParam);
    if (!run.document)
        return NoDocument(site);
    const DocumentCalls &calls = run.document.Calls();
    KV_HOSTDOCUMENT *host = run.document.Interface();
    void *object = run.document.Object();
    // Without the callback the layer is -1, which leaves image null and ends in NoDocument.
    const int layer = calls.GetActiveLayer ? calls.GetActiveLayer(host, object) : -1;
    WaPtr image =
        layer >= 0 && calls.GetLayerImageWA ? AdoptWA(calls.GetLayerImageWA(host, object, layer)) : nullptr;
    if (!image)
        return NoDocument(site);
    WaPtr mask = calls.GetLayerMaskWA ? AdoptWA(calls.GetLayerMaskWA(host, object, layer)) : nullptr;
    if (const int code = PrepareSource(run, image.get(), mask.get(), image.get(), mask.get()))
        return code;
    SIZE size{};
    RECT layerRect{};
    int32_t flags = 0;
    // Only mode 0 asks the host for these; in other modes they stay zero.
    if (run.mode == 0) {
        if (calls.GetDocSize)
            size = calls.GetDocSize(host, object);
        if (calls.GetLayerRect)
            calls.GetLayerRect(host, object, layer, &layerRect);
        if (calls.GetLayerPSDFlags)
            calls.GetLayerPSDFlags(host, object, layer, &flags);
    }
    // Mode 1 leaves the four parameters untouched. Modes other than 0 and 1 get document mode 0
    // with an empty rectangle, so that no older values remain.
    if (run.mode != 1) {
        params.SetInt(kKvDocumentModeParam, run.mode == 0 ? 1 : 0);
        params.SetRect(kKvDocumentRectParam, RECT{0, 0, size.cx, size.cy});
        params.SetPoint(kKvLayerOffsetParam, POINT{layerRect.left, layerRect.top});
        params.SetInt(kKvLayerFlagsParam, static_cast<int32_t>(flags));
    }
    // Must come before the begin entry, which is the only call to the tool made here.
    if (run.method & kKvMethodClearRunFlags)
        params.SetInt(kKvRunFlagsParam, params.Int(kKvRunFlagsParam) & ~kKvRunFlagsClearedByMethod);
    return CallProcessEntry(run, kKvEntryProcessBegin);
}

} // namespace kvapi::exec
