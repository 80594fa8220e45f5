#pragma once
// What the wizards and the start dialog need of the program above them: its main window, its
// menus and bars, opening projects, posting commands, and the settings pages the program's own
// dialogs provide. The program implements it; tests fake it.
#include <lacewyn/dialogkit/help_dialog.h>

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace lacewyn {

// The canvas size values, as the "Size of canvas" dialog and the Canvas Size page show them.
struct SizePageValues {
    int horz = 50; // stitches, 1 to 10000
    int vert = 50;
    int units = 0;      // 0 centimetres, 1 inches
    int horzRes = 1000; // hundredths of stitches per centimetre
    int vertRes = 1000;
    // The ratio the size keeps while proportions are corrected; 0 in either turns that off.
    int propWidth = 0;
    int propHeight = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool hasPicture = false;
};

// The canvas values, as the "Canvas Settings" dialog and the Canvas page show them.
struct CanvasPageValues {
    int kind = 0;                // "UG"
    int units = 1;               // 0 centimetres, 1 inches
    int horzRes = 1000;          // "HORZRES", hundredths of stitches per centimetre
    int vertRes = 1000;          // "VERTRES"
    QColor color{255, 255, 255}; // "UGR", "UGG", "UGB"
};

// A settings page embedded over a frame; the page is owned by the frame's parent.
class WizardSettingsPage {
public:
    virtual ~WizardSettingsPage() = default;
    virtual CTmHelpDlg &Dialog() = 0;
};

class StitchSizePage : public WizardSettingsPage {
public:
    // Shows the values in the controls.
    virtual void Load(const SizePageValues &values) = 0;
    // Reads and checks the controls: the values, or none after the page's message.
    virtual std::optional<SizePageValues> Read() = 0;
};

class CanvasPage : public WizardSettingsPage {
public:
    virtual void Load(const CanvasPageValues &values) = 0;
    virtual CanvasPageValues Read() = 0;
};

class StitchKindPage : public WizardSettingsPage {
public:
    virtual void SetKind(int kind) = 0;
    // Reads the chosen kind from the controls.
    virtual int Kind() = 0;
};

class WizardHost {
public:
    virtual ~WizardHost() = default;

    // The parent of the wizards (a parentless dialog may fall behind the frame).
    virtual QWidget *MainWindow() = 0;
    // Rebuilds the menus and bars after the look changed.
    virtual void UpdateInterface() = 0;
    // Opens a project as the document; false when it could not be opened.
    virtual bool OpenDocumentFile(const QString &path) = 0;
    // The Open Project prompt; answers whether a project with a path is open afterwards.
    virtual bool PromptOpenProject() = 0;
    virtual void PostCommand(int id) = 0;
    // The TWAIN settings dialog in a mode (-1 all, 0 scanner, 2 camera); true after OK, with the
    // chosen names in the profile's "TWAIN" section.
    virtual bool RunTwainSettings(QWidget *parent, int mode) = 0;

    // Settings pages built on the wizard's templates and embedded over frame.
    virtual std::unique_ptr<StitchSizePage> MakeStitchSizePage(QWidget &frame) = 0;
    virtual std::unique_ptr<CanvasPage> MakeCanvasPage(QWidget &frame) = 0;
    virtual std::unique_ptr<StitchKindPage> MakeStitchKindPage(QWidget &frame) = 0;
};

} // namespace lacewyn
