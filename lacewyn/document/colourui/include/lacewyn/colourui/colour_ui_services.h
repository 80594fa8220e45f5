#pragma once
// Every nested modal and side effect of the colour dialogs goes through this seam, so the
// program supplies the real dialogs and tests script the answers.
#include <lacewyn/document/model/floss_color.h>

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace lacewyn {

class CLacewyn40Doc;
class CStitchParams;

class ColourUiServices {
public:
    virtual ~ColourUiServices() = default;

    // The program's message box for a string id; answers the button pressed (IDOK, IDYES...).
    virtual int MessageBoxId(QWidget *parent, int stringId, unsigned style) = 0;
    // The same box for a text of our own (failures the string table has no text for).
    virtual int MessageBoxText(QWidget *parent, const QString &text, unsigned style) = 0;
    virtual void Beep() = 0;
    virtual void SetStatusText(const QString &text) = 0;
    // Prints the brand file at path for the document.
    virtual void PrintBrand(CLacewyn40Doc &doc, const QString &brandPath) = 0;
    // The "Custom thread" dialog over the existing custom threads; the new thread, or nothing
    // when cancelled.
    virtual std::optional<CFlossColor> RunCustomThread(QWidget *parent, CLacewyn40Doc *doc,
                                                       const FlossArray &existing) = 0;
    // "Select color" in brand-only mode, started with a copy of params (the user's settings
    // when null); the floss chosen, or nothing when cancelled.
    virtual std::optional<CFlossColor> RunSelectBrandColor(QWidget *parent, CLacewyn40Doc *doc,
                                                           const CStitchParams *params) = 0;
    // The system colour dialog; the colour chosen, or nothing when cancelled.
    virtual std::optional<QColor> RunColorDialog(QWidget *parent, const QColor &initial) = 0;
    // "Floss properties" over a copy of floss among the brand's flosses; the edited floss.
    virtual std::optional<CFlossColor> RunFlossProperties(QWidget *parent, const CFlossColor &floss,
                                                          const FlossArray &brandFlosses) = 0;
    // The named-file chooser of a sub-folder of the data folder (mode 1: the name must exist);
    // the chosen path.
    virtual std::optional<QString> RunNamedFileChooser(QWidget *parent, int titleId, const QString &subFolder,
                                                       const QString &extension, int mode,
                                                       const QString &currentPath) = 0;
    // "Brand name" started with name; the name entered.
    virtual std::optional<QString> RunBrandName(QWidget *parent, const QString &name) = 0;
    // "Symbols" for floss edited of flosses, which it changes itself; true on OK.
    virtual bool RunSymbols(QWidget *parent, FlossArray &flosses, int edited) = 0;
};

// The services in use; null until the program or a test installs them.
ColourUiServices *&CurrentColourUiServices();
// The installed services; throws std::logic_error when none are installed.
ColourUiServices &ColourUi();

class ScopedColourUiServices {
public:
    explicit ScopedColourUiServices(ColourUiServices &services) : previous_(CurrentColourUiServices()) {
        CurrentColourUiServices() = &services;
    }
    ~ScopedColourUiServices() { CurrentColourUiServices() = previous_; }
    ScopedColourUiServices(const ScopedColourUiServices &) = delete;
    ScopedColourUiServices &operator=(const ScopedColourUiServices &) = delete;

private:
    ColourUiServices *previous_;
};

} // namespace lacewyn
