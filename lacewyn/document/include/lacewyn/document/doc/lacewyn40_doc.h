#pragma once
// The program's one document: the picture a chart is made from, the chart as layers composed
// into one stitch image, the composed back stitches and knots, the selection, the pattern's
// parameters and flosses, the display mode, picture editing, both undo histories, the cell
// bitmaps at the view's zoom and the print bookkeeping. Grid rows count up from the chart's
// bottom; back-stitch and knot y count down from its top.
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/document/doc/print_state.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/model/stitch_elements.h>
#include <lacewyn/document/model/stitch_params.h>

#include <kvfrg/kvfrg.h>
#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace lacewyn {

enum DisplayMode : int {
    DISPLAY_PICTURE = 0,
    DISPLAY_SYMBOLS = 1,
    DISPLAY_STITCHES = 2,
    DISPLAY_BLOCKS = 3,
    DISPLAY_BLOCKS_SYMBOLS = 4,
};

enum PictureOrigin : int { PICTURE_FROM_FILE = 0, PICTURE_FROM_CLIPBOARD = 1, PICTURE_FROM_TWAIN = 2 };

inline constexpr int kHistoryDepth = 10;
// Cell bitmap entries: one per floss index and a scratch entry for split kinds.
inline constexpr int kCellInfoCount = kMaxFlosses + 1;
inline constexpr int kScratchCellInfo = kMaxFlosses;
inline constexpr int kCellInfoBytes = kFlossBitmapBytes;
inline constexpr int kNeutralTool = 21;
inline constexpr int kMotifBrushTool = 20;

// Texts and commands the document uses.
inline constexpr int IDS_RECONVERT_WARNING = 218;
inline constexpr int IDS_AUTOSAVE_NO_NAME = 133;
inline constexpr int IDS_DRAW_ON_TEXT_LAYER = 111;
inline constexpr int ID_FILE_SAVE = 57603;

using CellInfoBlock = std::array<uint8_t, kCellInfoBytes>;

class CLacewyn40Doc {
public:
    // Reads the settings, finds the brand (none: the default colours and an empty brand path)
    // and sets up the cell bitmap blocks.
    CLacewyn40Doc();
    // A snapshot of src's chart state for undo and cancellable dialogs: pages shared, no
    // settings read, empty histories, chart not edited.
    CLacewyn40Doc(const CLacewyn40Doc &src);
    CLacewyn40Doc &operator=(const CLacewyn40Doc &) = delete;
    virtual ~CLacewyn40Doc();

    static constexpr char kClassName[] = "CLacewyn40Doc";

    // Empties the document: no picture, chart, layers, selection or histories.
    virtual void DeleteContents();

    // The framework's document state.
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const QString &GetPathName() const { return m_strPathName; }
    void SetPathName(const QString &path) { m_strPathName = path; }
    const QString &GetTitle() const { return m_strTitle; }
    void SetTitle(const QString &title) { m_strTitle = title; }
    void UpdateAllViews() { Ui().UpdateAllViews(); }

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
    const uint8_t *GetCellBitmap(int floss, int unscaled, int kind, int floss1, int floss2, int floss3);
    const uint8_t *GetStitchMask(int kind, int unscaled) const;
    const uint8_t *GetCanvasBitmap(int unscaled) const;
    void ScaleCellBitmaps();
    void ResetCellBitmaps();

    // Flags and prompts.
    int ConfirmReconvert();
    int GetCanvasChangeMode() const { return m_bChartEdited ? 2 : 1; }
    void AutoSave();
    void UpdateViewDuringDrag(DocumentView &view) { view.OnDragUpdate(); }

    // Members, in the order the program has always kept them.
    QString m_strPrintBrandPath;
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
    int m_bKeepProportions = 1;
    CBSObArray m_backStitches;
    std::array<uint8_t, 1032> m_printTables{};
    CFKObArray m_frenchKnots;
    // Mouse-tool state between press, move and release; 0-3 the edited object's rectangle.
    std::array<int, 16> m_toolState{};
    std::unique_ptr<QImage> m_pDragBitmap;
    // Writable access to the current layer's grids while a drawing tool paints.
    std::unique_ptr<WAPIX> m_pLayerPix;
    std::unique_ptr<WAPIX> m_pLayerPix2;
    // Whether the brush overwrites instead of merging: the Shift state of the tool's mouse event.
    bool m_bBrushOverwrite = false;
    FRAGMENT m_selection = nullptr; // owned
    CStitchParams m_params;
    int m_nDisplayMode = DISPLAY_PICTURE;
    std::vector<CFlossColor> m_keyColors;
    int m_nKeyColorCount = 0;
    std::array<int, kMaxFlosses> m_keyStitchCounts{};
    int m_bPictureEditing = 0;
    WAPtr m_pEditedPicture;
    std::array<WAPtr, kHistoryDepth> m_pictureUndo;
    std::array<WAPtr, kHistoryDepth> m_pictureRedo;
    int m_bContinueWizard = 0;
    std::array<std::unique_ptr<CLacewyn40Doc>, kHistoryDepth> m_undo;
    std::array<std::unique_ptr<CLacewyn40Doc>, kHistoryDepth> m_redo;
    int m_bChartEdited = 0;
    std::array<std::unique_ptr<CellInfoBlock>, kCellInfoCount> m_cellInfos;
    // Header, palette and pixels; grows past its 1,320 bytes for cells larger than 16 x 16.
    std::vector<uint8_t> m_pCanvasDib;
    // Pixel rows of each stitch shape; 256 bytes, more for cells larger than 16 x 16.
    std::array<std::vector<uint8_t>, kMaskSlots> m_stitchMasks;
    // Page numbers and the chosen page range of the current print job.
    std::array<int, 9> m_printState{0, 1, 0, 1, 0, 0, 1, 1, 0};
    std::array<uint8_t, 104> m_printRange{};
    int m_nKeyRowsPerPage = 0;
    int m_bPrintToDisplay = 0;
    QString m_strMotifPath;
    QPoint m_motifOffset{0, 0};
    int m_nMotifColorMode = 0;
    int m_nMotifColorIndex = 0;

    // Printing (defined with the page routines of the render layer). Grids are the composed
    // stitch grid; rectangles are in the painter's device units.
    int CountColors(int withBackStitches);
    void GatherStitchKindsInUse();
    QString FormatPageHeader(int page, int pageCount) const;
    void PrintChartPage(QPainter &dc, KvWA2000::WA *grid, int pagesPerSide, int kind);
    void PrintSymbolChartPage(QPainter &dc);
    void PrintColorBlocksPage(QPainter &dc, KvWA2000::WA *grid, int pagesPerSide, int withSymbols);
    void DrawChartPage(QPainter &dc, KvWA2000::WA *grid, int pagesPerSide, int kind, const RECT &pageRect);
    void DrawColorBlocksPage(QPainter &dc, KvWA2000::WA *grid, int pagesPerSide, int withSymbols,
                             const RECT &pageRect);
    void DrawColorKey(QPainter &dc, const RECT &rect);
    void PrintColorKeyPage(QPainter &dc);
    void DrawKeySymbol(int left, int top, int right, int bottom, QPainter &dc, int keyIndex);
    void PrintBrandPage(QPainter &dc);
    PrintState m_print;

    // Clears both picture histories (releasing every reference) and both chart histories.
    void ClearHistories();

private:
    void AllocateCellBitmaps();
    void DeleteSelection();

    DocumentUi *m_pUi = nullptr;
    bool m_bModified = false;
    QString m_strPathName;
    QString m_strTitle;
};

} // namespace lacewyn
