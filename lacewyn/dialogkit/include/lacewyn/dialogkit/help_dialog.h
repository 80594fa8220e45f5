#pragma once
// The base of the program's dialogs and palettes: the skinned background in the graphical
// look, kit-painted group boxes, a client size kept to whole skin tiles, the switch of the kit's
// buttons between skinned and standard drawing, and F1 help.
#include <lacewyn/dialogkit/group_box.h>

#include <QDialog>
#include <QPoint>

#include <array>

class QTabWidget;

namespace lacewyn {

inline constexpr int kMaxGroupBoxes = 10;
using GroupBoxPainters = std::array<CMyGroupBox, kMaxGroupBoxes>;

// Attaches the painters, in order, to the plain group boxes among root's descendants
// (depth-first); answers how many were attached. Further boxes keep the style's drawing.
int AttachGroupBoxes(QWidget &root, GroupBoxPainters &painters);

class CTmHelpDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTmHelpDlg(int templateId, QWidget *parent = nullptr);
    explicit CTmHelpDlg(QWidget *parent = nullptr);
    ~CTmHelpDlg() override;

    // Applies the current look to the dialog and its controls; run at every initialisation and
    // again after the look is switched.
    void ApplySkin();
    // Runs when the dialog is shown; derived dialogs call the base first.
    virtual void OnInitDialog();

    void SetNoBackground(bool on) { noBackground_ = on; }
    bool Grown() const { return grown_; }
    QSize TileSize() const { return tile_; }
    int GroupBoxCount() const { return groupBoxCount_; }
    bool IsGroupBoxAttached(const QGroupBox *box) const;
    int TemplateId() const { return templateId_; }

    // Context help for the control under a screen point.
    void SetHelpPoint(QPoint global) { helpPoint_ = global; }
    void ShowHelpAtPoint();
    // F1 and the Help command: help for the dialog itself.
    void OnHelp();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int templateId_ = 0;
    bool noBackground_ = false;
    bool grown_ = false;
    QSize grownBy_;
    GroupBoxPainters groupBoxes_;
    int groupBoxCount_ = 0;
    QPoint helpPoint_;
    QSize tile_;
};

// A property page of the kit: always skinned, grown once to whole tiles when first shown.
class CTmHelpPage : public QWidget {
    Q_OBJECT
public:
    explicit CTmHelpPage(QWidget *parent = nullptr);
    ~CTmHelpPage() override;

    virtual void OnInitDialog();
    QSize TileSize() const { return tile_; }
    int GroupBoxCount() const { return groupBoxCount_; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool initialised_ = false;
    GroupBoxPainters groupBoxes_;
    int groupBoxCount_ = 0;
    QSize tile_;
};

// A property sheet of the kit: its pages on tabs over the skinned background.
class CTmHelpSheet : public QDialog {
    Q_OBJECT
public:
    explicit CTmHelpSheet(const QString &caption, QWidget *parent = nullptr);

    void AddPage(CTmHelpPage *page, const QString &title);
    QTabWidget &Tabs() { return *tabs_; }
    QSize TileSize() const { return tile_; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTabWidget *tabs_;
    QSize tile_;
};

} // namespace lacewyn
