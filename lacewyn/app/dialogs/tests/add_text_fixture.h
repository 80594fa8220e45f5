#pragma once
// A chart document of ten flosses and the "Add text" dialog opened on it, for a new text or to
// edit a layer.
#include "dialogs_doc_support.h"
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/add_text_dlg.h>

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace lacewyn::test {

inline QFont TextFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(24);
    return font;
}

class AddTextDlgTest : public testing::Test {
protected:
    explicit AddTextDlgTest(int flossCount = 10) : doc(NewChartDocument(60, 40, flossCount)) {}

    std::unique_ptr<CAddTextDlg> Open(CLayer *edited = nullptr) {
        auto dlg = std::make_unique<CAddTextDlg>();
        dlg->doc = doc.get();
        dlg->font = TextFont();
        dlg->useStitch = 1;
        dlg->startCell = QPoint(4, 6);
        if (edited) {
            dlg->layer = edited;
            dlg->newText = 0;
            dlg->text = edited->text;
        }
        dlg->show();
        return dlg;
    }

    // A text layer made and kept through the dialog.
    CLayer *AddTextLayer(const QString &text) {
        auto dlg = Open();
        dlg->TextEdit().setPlainText(text);
        dlg->accept();
        return doc->GetLayer(doc->GetLayerCount() - 1);
    }

    DialogsContext app;
    std::unique_ptr<CLacewyn40Doc> doc;
};

} // namespace lacewyn::test
