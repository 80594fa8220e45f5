#pragma once
// Every nested modal and side effect of the colour dialogs goes through this seam, so the
// program supplies the real dialogs and tests script the answers.
#include <lacewyn/document/model/floss_color.h>

#include <QString>

#include <optional>

class QWidget;

namespace lacewyn {

class CLacewyn40Doc;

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
