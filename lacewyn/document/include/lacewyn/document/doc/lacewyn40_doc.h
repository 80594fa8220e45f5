#pragma once
// The program's one document: the picture a chart is made from, the chart as layers composed
// into one stitch image, the composed back stitches and knots, the selection, the pattern's
// parameters and flosses, the display mode, picture editing, both undo histories, the cell
// bitmaps at the view's zoom and the print bookkeeping. Grid rows count up from the chart's
// bottom; back-stitch and knot y count down from its top.
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/document/doc/color_map.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/document/doc/edit_tools.h>
#include <lacewyn/document/doc/picture_preparation.h>
#include <lacewyn/document/doc/print_state.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/model/stitch_elements.h>
#include <lacewyn/document/model/stitch_params.h>

#include <kvfrg/kvfrg.h>
#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class QIODevice;

namespace lacewyn {

enum class Palette;

enum PictureOrigin : int { PICTURE_FROM_FILE = 0, PICTURE_FROM_CLIPBOARD = 1, PICTURE_FROM_TWAIN = 2 };

inline constexpr int kHistoryDepth = 10;
// Cell bitmap entries: one per floss index and a scratch entry for split kinds.
inline constexpr int kCellInfoCount = kMaxFlosses + 1;
inline constexpr int kScratchCellInfo = kMaxFlosses;
inline constexpr int kCellInfoBytes = kFlossBitmapBytes;

// Texts and commands the document uses.
inline constexpr int IDS_RECONVERT_WARNING = 218;
inline constexpr int IDS_AUTOSAVE_NO_NAME = 133;
inline constexpr int IDS_DRAW_ON_TEXT_LAYER = 111;

using CellInfoBlock = std::array<uint8_t, kCellInfoBytes>;

// The conversion's target rectangle in grid cells for a picture of the given size (an empty
// size: no picture).
QRect ConversionTarget(const CStitchParams &params, QSize cell, QSize picture, bool keepProportions);
class ChartFrame;
class PictureInput;

// The row-by-row index of the same column in the row mirrored top to bottom, for a grid of
// side x side pages numbered from 1; index itself for side <= 0.
int MirrorGridIndex(int index, int side);

class CLacewyn40Doc {
public:
    // Reads the settings, finds the brand (none: the default colours and an empty brand path)
    // and sets up the cell bitmap blocks.
    CLacewyn40Doc();
    // A copy of src's chart state for cancellable dialogs: pages shared, no settings read, empty
    // histories, chart not edited.
    CLacewyn40Doc(const CLacewyn40Doc &src);
    CLacewyn40Doc &operator=(const CLacewyn40Doc &) = delete;
    virtual ~CLacewyn40Doc();

    static constexpr char kClassName[] = "CLacewyn40Doc";

    // Empties the document: no picture, chart, layers, selection or histories.
    virtual void DeleteContents();

    // The framework's document state.
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) {
        m_bModified = modified;
        ChartChanged();
    }
    const QString &GetPathName() const { return m_strPathName; }
    void SetPathName(const QString &path) { m_strPathName = path; }
    const QString &GetTitle() const { return m_strTitle; }
    void SetTitle(const QString &title) { m_strTitle = title; }
    void UpdateAllViews() {
        ChartChanged();
        Ui().UpdateAllViews();
    }
    // Kept by the chart renderers' caches of cell and glyph images, which stay valid while it and
    // the cell bitmaps' generation stay: changed by every edit, view update and cell-bitmap reset.
    uint64_t GetChartGeneration() const { return m_chartGeneration; }
    void ChartChanged() { m_chartGeneration = NextChartGeneration(); }

    // The windows around the document; not owned. Snapshots share their source's.
    void SetUi(DocumentUi *ui) { m_pUi = ui; }
    DocumentUi &Ui() const { return m_pUi ? *m_pUi : QuietDocumentUi::Instance(); }

    // Layers.
    CLayer *GetCurrentLayer() const;
    int GetCurrentLayerIndex() const;
    KvWA2000::WA *GetCurrentLayerGrid() const;
    KvWA2000::WA *GetCurrentLayerSecondGrid() const;
    void SetCurrentLayer(int index);
    void RemoveAllLayers();
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    CLayer *GetLayer(int index) const;
    // The current layer's thumbnail and the layers palette.
    void RefreshCurrentLayer();
    void RefreshColors() { Ui().RefreshColors(); }
    void UpdatePalettes() { Ui().UpdatePalettes(); }

    // The current drawing state; the colour as red | green << 8 | blue << 16.
    uint32_t GetCurrentColorRGB();
    int GetCurrentStitchKind() const { return m_params.drawStitch; }
    int GetCurrentSymbol();

    // Geometry.
    QSize GetCellSize() const;
    QSize GetDocumentSize() const;
    // Vertical dots per inch in the high 16 bits, horizontal in the low.
    uint32_t GetRulerResolution() const;
    void ChartToLayerPoint(QPoint *out, const CLayer &layer, QPoint chart) const;
    void ChartToLayerXY(const CLayer &layer, int *x, int *y) const;
    QRect ChartToLayerRect(const CLayer &layer, const QRect &chart) const;

    // Cell bitmaps: a header with its 256-entry colour table, the 256 mask bytes of a kind,
    // the canvas block; unscaled ones from the parameters, else the document's zoomed copies.
    const uint8_t *GetCellBitmap(int floss, bool unscaled, int kind, int floss1, int floss2, int floss3);
    const uint8_t *GetStitchMask(int kind, bool unscaled) const;
    const uint8_t *GetCanvasBitmap(bool unscaled) const;
    void ScaleCellBitmaps();
    void ResetCellBitmaps();

    // Flags and prompts.
    int ConfirmReconvert();
    int GetCanvasChangeMode() const { return m_bChartEdited ? 2 : 1; }
    // Saves a modified document to its path; a failed save keeps it modified and is told once
    // in the status bar until a save succeeds again.
    void AutoSave();
    void SetCanvasSize(int width, int height);
    void UpdateViewDuringDrag(DocumentView &view) { view.OnDragUpdate(); }

    // Conversion of the picture into the base layer: prepared, placed into the margins (centred
    // with the picture's on-screen proportions when m_bKeepProportions is set), resampled to the
    // target once and matched cell by cell to the nearest floss. Answers 1 when a chart was made;
    // on 0 the document is unchanged. Quiet leaves the colours display and layers palette alone.
    int ConvertPicture(bool quiet);
    // Cells inside target (grid coordinates) take the nearest floss of their colour and the
    // default kind; the others, and every cell without a picture, are empty. Answers 1.
    int MapPictureToFloss(KvWA2000::WA &grid, const QRect &target, bool picturePresent);
    // A copy of the picture through the PREPROCESS filters (hand drawing, brightness, contrast, in
    // this order); null without a picture or when a filter fails.
    WAPtr PreparePicture();
    WAPtr PreparePicture(const PictureFilters &filters);

    // Composition of the layers into the stitch image, second plane, back stitches and knots.
    // The base layer is the ground, visible or not; later visible layers merge on top, each cell
    // mapped through CLayer::ChartToLayerCell.
    void RebuildStitchImage();
    // The same result after a change that kept to the cells of changed (an empty rectangle for a
    // change of back stitches or knots only): only those cells are recomposed, so bands an undo
    // snapshot shares elsewhere stay shared; the back stitches and knots are rebuilt whole.
    void RebuildStitchImageIn(const QRect &changed);
    // Recomposes the cells of a chart rectangle; the layers' back stitches and knots are offered
    // again whatever the rectangle.
    void ComposeLayersInRect(const QRect &rect);
    // One layer over the cells of rect; without merge every cell is written, empty ones included.
    void ComposeLayerInRect(const CLayer &layer, const FlossArray *flosses, const QRect &rect,
                            const ColorMap &map, bool merge);
    // Grids of another pattern merged into the cells a fragment selects, stretched over its bound.
    void MergeLayerInFragment(const KvWA2000::ReadWA &first, const KvWA2000::ReadWA &second,
                              const CBSObArray &backStitches, const CFKObArray &knots,
                              const FlossArray *flosses, FRAGMENT fragment, const ColorMap &map);
    // Merges a stitch with four quarter flosses into a composed cell; below the split kinds every
    // quarter takes flosses[0] (flosses is updated so).
    void MergeCellIntoCell(WAPIX &image, WAPIX &secondPlane, int column, int row, int kind, int flosses[4]);
    // The chart in cells; empty without a stitch image.
    QRect ChartRect() const;

    // Flosses of another pattern. BuildColorMap appends the flosses the document lacks (up to
    // 255) and maps the rest to the nearest one. RemapColors first checks that the pattern names
    // only its own flosses and answers false, changing nothing, when it does not.
    void BuildColorMap(const FlossArray &source, ColorMap &map);
    bool RemapColors(KvWA2000::WA &first, KvWA2000::WA &second, CBSObArray &backStitches, CFKObArray &knots,
                     FlossArray &flosses);
    // Whether every stitch, back stitch and knot names a floss of the document's own list.
    bool UsesOnlyItsFlosses() const;
    void RematchLayerColors(const CStitchParams &old, bool includeBase);
    // Flosses used by stitches and back stitches, and their brands (each once).
    void CountUsedFlossesAndBrands(int *count, QStringList *brands) const;

    // Point operations; client points become cells through the view.
    void PickColorAt(int x, int y, DocumentView &view);
    void ShowStitchInfoAt(int x, int y, DocumentView &view);
    int SelectLayerAt(int column, int row);

    // Layers and selection.
    // Answers 1 when the project became a new layer.
    int InsertProject(CLacewyn40Doc &project, bool atSelection);
    void DeleteLayer(int index);
    void SwapLayerWithPrevious(int index);
    void SwapLayerWithNext(int index);
    void SetLayerVisible(int index, bool visible);
    void SetSelection(FRAGMENT fragment);
    void ApplyDefaultStitchToLayer();
    int ConfirmDrawOnLayer();

    // The floss a motif stamp takes by m_nMotifColorMode: -1 (the motif's own) for mode 0, the
    // current floss for 1, the flosses in turn for 2, a random floss for 5.
    int NextMotifFloss();
    // The motif brush: stamps the project at path onto the current layer, when it is visible,
    // with the motif's bottom-left cell at the chart cell (column, row) and the floss of
    // NextMotifFloss. Throws ProjectReadError when the motif cannot be read. Answers 1 when
    // stamped.
    int StampMotifAt(const QString &path, int column, int row);

    WAPtr m_pPicture;
    int m_nPictureOrigin = PICTURE_FROM_FILE;
    QString m_strPicturePath;
    QString m_strTwainSource;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    CLayer *m_pEditedLayer = nullptr; // not owned
    int m_nEditedLayer = -1;
    WAPtr m_pStitchImage;
    WAPtr m_pSecondPlane;
    int m_nTool = 0;
    bool m_bKeepProportions = true;
    CBSObArray m_backStitches;
    CFKObArray m_frenchKnots;
    // Writable access to the current layer's grids while a drawing tool paints.
    std::unique_ptr<WAPIX> m_pLayerPix;
    std::unique_ptr<WAPIX> m_pLayerPix2;
    // Whether the brush overwrites instead of merging: the Shift state of the tool's mouse event.
    bool m_bBrushOverwrite = false;
    FRAGMENT m_selection = nullptr; // owned
    CStitchParams m_params;
    int m_nDisplayMode = DISPLAY_PICTURE;
    bool m_bPictureEditing = false;
    WAPtr m_pEditedPicture;
    std::array<WAPtr, kHistoryDepth> m_pictureUndo;
    std::array<WAPtr, kHistoryDepth> m_pictureRedo;
    bool m_bContinueWizard = false;
    std::array<std::unique_ptr<CLacewyn40Doc>, kHistoryDepth> m_undo;
    std::array<std::unique_ptr<CLacewyn40Doc>, kHistoryDepth> m_redo;
    bool m_bChartEdited = false;
    std::array<std::unique_ptr<CellInfoBlock>, kCellInfoCount> m_cellInfos;
    // Header, palette and pixels; grows past its 1,320 bytes for cells larger than 16 x 16.
    std::vector<uint8_t> m_pCanvasDib;
    // Pixel rows of each stitch shape; 256 bytes, more for cells larger than 16 x 16.
    std::array<std::vector<uint8_t>, kMaskSlots> m_stitchMasks;
    QString m_strMotifPath;
    int m_nMotifColorMode = 0;
    int m_nMotifColorIndex = 0;

    // Page numbers, the page range and the colour key of the current print job or export; the
    // print pages of the render layer keep it.
    PrintState m_print;

    // What the renderers read.
    const CStitchParams &Params() const { return m_params; }
    const PrintState &Print() const { return m_print; }
    const KvWA2000::WA *StitchImage() const { return m_pStitchImage.get(); }
    const KvWA2000::WA *SecondPlane() const { return m_pSecondPlane.get(); }
    const std::vector<std::unique_ptr<CLayer>> &Layers() const { return m_layers; }

    // Clears both picture histories (releasing every reference) and both chart histories.
    void ClearHistories();

    // Project file and selection blob. Loading expects an emptied document and throws
    // ArchiveException (or InvalidArgument from a record) on anything malformed.
    void Serialize(Archive &archive);
    void LoadFormat20(Archive &archive);
    void LoadFormat30(Archive &archive);
    // 1 on success, 0 when the file is not an oldest-form project.
    int LoadOldestFormat(Archive &archive);
    // Nothing without a selection.
    void WriteSelectionAsProject(QIODevice &file);

    // Chart and picture undo. PushUndo and Undo/Redo throw std::bad_alloc, changing nothing.
    void PushUndo();
    void Undo();
    void Redo();
    void RestoreSnapshot(const CLacewyn40Doc &snapshot);
    void PushPictureUndo();
    void UndoPicture();
    void RedoPicture();
    void ClearChartUndo();
    void ClearPictureUndo();
    bool CanUndo() const { return m_undo[0] != nullptr; }
    bool CanRedo() const { return m_redo[0] != nullptr; }
    // Ends picture editing, reconverting the chart from the edited picture when it was changed
    // and the user agrees.
    void FinishPictureEditing();
    // Starts picture editing on a copy of the picture (sharing its pages) with empty picture
    // histories, showing the picture at 1:2 when a chart was shown; 0 when it was already on.
    int BeginPictureEditing();
    // Enters the chart editing step once: converts the picture when there is no chart yet (and
    // stops there when that makes none), then shows the chart and the palettes the settings keep.
    void EnterStitchMode();

    // The main frame and its palettes; not owned, null while there is no frame.
    ChartFrame *m_pFrame = nullptr;
    bool IsStandardLook() const;
    void SetFramePictureMode(bool on);

    // Palettes and the bars of the main frame, shown or hidden.
    void ShowColorsPalette(bool show);
    void ShowStitchTypePalette(bool show);
    void ShowToolsPalette(bool show);
    void ShowLayersPalette(bool show);
    void ShowNavigator(bool show);
    void ShowSelectorBar(bool show);
    // The matching one of the five above.
    void ShowPalette(Palette palette, bool show);
    // The setting that keeps the palette open for the chart, in this run and the next.
    static int &PaletteKeptOpen(Palette palette);
    void RestorePaletteWindows();
    void RefreshPaletteWindows();
    void RefreshCurrentColor();
    void RefreshNavigator();
    void UpdateToolsPalette();
    void ResetTool();

    // Display modes and views.
    // A chart mode, converting the picture first when there is no chart; force switches again to
    // the mode already shown. Entering from the picture or the same mode resets the zoom, to 1:2
    // with zoomToHalf.
    void ShowSymbolChart(bool zoomToHalf, bool force);
    void ShowStitchPattern(bool zoomToHalf, bool force);
    void ShowColorBlocks(bool zoomToHalf, bool force);
    // Keeps the views' zoom whatever zoomToHalf says.
    void ShowColorBlocksWithSymbols(bool zoomToHalf, bool force);
    // The picture, unless it is shown already; takes the chart modes' arguments and ignores them.
    void ShowInitialPicture(bool zoomToHalf, bool force);
    void UpdateAllViewLayouts();
    void ZoomViewsToHalf();
    void ZoomViewsToActualSize();
    void GoToStep(int step);
    void LeaveStitchMode();
    void InvalidateViewRect(const QRect &rect);

    // Printing and picture input.
    void FormatPageHeader(QString &text, int page, int pages) const;
    PictureInput *m_pInput = nullptr; // not owned
    int IsTwainSourceInstalled(const QString &name) const;
    int AcquireFromTwainSource(const QString &name);
    void OpenPicture(QString folder);
    int LoadPicture(const QString &path, int displayMode, int step);

private:
    void AddBaseElements();
    void AddLayerElements(const CLayer &layer, const FlossArray *flosses);
    // The base layer's cells and every visible layer's over the chart cells of area.
    void ComposeCellsInRect(const QRect &area);
    void AfterLayerChange();
    // Chooses the pattern's flosses for the prepared picture, or for the brand without one.
    bool ChooseFlossesFor(const WAPtr &prepared);
    // The two grids' bytes of a chart cell; false outside the chart.
    bool ReadChartCell(QPoint cell, uint8_t first[3], uint8_t second[3]) const;
    // The copy the chart history keeps, which only RestoreSnapshot reads back: without the bitmaps
    // cells are drawn from.
    struct SnapshotOnly {};
    CLacewyn40Doc(const CLacewyn40Doc &src, SnapshotOnly);
    std::unique_ptr<CLacewyn40Doc> Snapshot() const;
    void AllocateCellBitmaps();
    void DeleteSelection();
    // RemapColors for a pattern already known to name only its own flosses.
    void RemapCheckedColors(KvWA2000::WA &first, KvWA2000::WA &second, CBSObArray &backStitches,
                            CFKObArray &knots, FlossArray &flosses);
    // The palettes and the selector bar the settings keep open, the navigator only when asked.
    void ShowPalettesKeptOpen(bool navigator);
    // The palettes of the chart, all but the navigator.
    void HideChartPalettes();

    DocumentUi *m_pUi = nullptr;
    std::minstd_rand m_motifRandom;
    bool m_bModified = false;
    bool m_bAutoSaveFailureShown = false;
    uint64_t m_chartGeneration = NextChartGeneration();
    QString m_strPathName;
    QString m_strTitle;
};

} // namespace lacewyn
