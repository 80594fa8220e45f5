/*
 * Stands in for the windows around a document, so that tests can run its interactive methods
 * without a screen. Calls from the document are counted or stored in public fields, and questions
 * are answered from other public fields that a test sets beforehand. The view maps pixels to cells
 * by fixed arithmetic, which lets tests work out their click positions by hand.
 */
#pragma once
// A DocumentUi that records what the document asked for and answers as the test sets it.
#include <lacewyn/document/doc/document_ui.h>

#include <QStringList>

#include <vector>

namespace lacewyn::testing_support {

class FakeView : public DocumentView {
public:
    // Cells of 10 x 10 pixels, floored.
    QPoint ClientToCell(QPoint client) const override {
        return QPoint(Floor10(client.x()), Floor10(client.y()));
    }
    // Pixel (27, 12) has remainders 7 and 2, so qx is 1 and qy is 1, giving quarter 3 of cell (2,
    // 1).
    QPoint ClientToCellQuadrant(QPoint client, int *quarter) const override {
        const int qx = client.x() % 10 >= 5 ? 1 : 0;
        const int qy = client.y() % 10 >= 5 ? 0 : 1; // rows count up, quarters count down
        *quarter = qy * 2 + qx;
        return ClientToCell(client);
    }
    void GetZoom(int *numerator, int *denominator) const override {
        *numerator = zoomNumerator;
        *denominator = zoomDenominator;
    }
    void OnDragUpdate() override { ++dragUpdates; }

    // Integer division truncates towards zero and would put pixel -5 into cell 0. Here (9 + 5) /
    // 10 = 1 gives cell -1, outside the chart.
    static int Floor10(int v) { return v >= 0 ? v / 10 : -((9 - v) / 10); }

    int zoomNumerator = 1000;
    int zoomDenominator = 1000;
    int dragUpdates = 0;
};

// Message ids and message texts go to separate lists but share styles, which therefore holds one
// entry for each box of either kind, in call order.
class FakeDocumentUi : public DocumentUi {
public:
    int MessageBoxId(int textId, unsigned style) override {
        messages.push_back(textId);
        styles.push_back(style);
        return answer;
    }
    int StandardMessageBoxId(int textId, unsigned style) override { return MessageBoxId(textId, style); }
    int MessageBoxText(const QString &text, unsigned style) override {
        texts << text;
        styles.push_back(style);
        return answer;
    }
    void Beep() override { ++beeps; }
    Qt::KeyboardModifiers KeyboardModifiers() const override { return modifiers; }
    int TrackContextMenu(int, QPoint) override { return 0; }
    void ShowStitchInfo(const StitchInfo &info, const CStitchParams &) override {
        stitchInfos.push_back(info);
    }
    DocumentView *FirstView() override { return view; }
    void UpdateAllViews() override { ++viewUpdates; }
    void SendCommand(int commandId) override { commands.push_back(commandId); }
    bool SaveDocument(const QString &path) override {
        // The path is stored before the result is given, so failed attempts count too. No file is
        // written.
        saved << path;
        return saveSucceeds;
    }
    void UpdateCurrentColor() override { ++currentColorUpdates; }
    void RefreshColors() override { ++colorRefreshes; }
    void RefreshLayersPalette() override { ++layerPaletteRefreshes; }
    void UpdatePalettes() override { ++paletteUpdates; }
    void ShowMarkedPalettes() override { ++paletteShows; }
    void HidePalettes() override { ++paletteHides; }
    void HideRulers() override { ++rulerHides; }

    // Questions are declined unless a test says otherwise.
    int answer = IDNO;
    bool saveSucceeds = true;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Not owned; a test that sets it keeps the view alive.
    DocumentView *view = nullptr;
    std::vector<int> messages;
    std::vector<unsigned> styles;
    QStringList texts;
    QStringList saved;
    std::vector<int> commands;
    std::vector<StitchInfo> stitchInfos;
    int beeps = 0;
    int viewUpdates = 0;
    int currentColorUpdates = 0;
    int colorRefreshes = 0;
    int layerPaletteRefreshes = 0;
    int paletteUpdates = 0;
    int paletteShows = 0;
    int paletteHides = 0;
    int rulerHides = 0;
};

} // namespace lacewyn::testing_support
