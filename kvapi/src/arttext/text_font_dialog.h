#pragma once
// The "Text" dialog of the art-text tool: a text field and a font chooser whose sample shows
// the typed text in the chosen font. Controls keep their numbers as object names: 1600 text,
// 1136 face, 1137 style, 1138 size, 1092 sample, 1 OK, 2 Cancel.
#include <platform/win32/records.h>

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;

namespace kvapi::arttext {

inline constexpr int kArtTextLength = 127;

class TextFontDialog : public QDialog {
public:
    TextFontDialog(QWidget *owner, const LOGFONTA &font, const QString &text);

    // The chosen font, its height from the size in points at the screen's resolution.
    LOGFONTA Font() const;
    QString Text() const;

private:
    QFont ChosenFont() const;
    void FillStyles();
    void UpdateSample();

    QLineEdit *text_;
    QFontComboBox *face_;
    QComboBox *style_;
    QComboBox *size_;
    QLabel *sample_;
    int dpiY_;
};

} // namespace kvapi::arttext
