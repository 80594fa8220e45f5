#pragma once
// Fixtures for the wizard tests: the application with the layer's strings, a document, fake
// settings pages and a fake host that records what the wizards ask of the program.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/picture_input.h>
#include <lacewyn/input/wizard_host.h>

#include "testing/test_appcontext.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace lacewyn::wizard_test {

class WizardEnvironment {
public:
    WizardEnvironment();
    ~WizardEnvironment();
    QString Path(const QString &name) const { return folder_.filePath(name); }
    TestAppContext &Context() { return *context_; }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TestAppContext> context_;
    std::unique_ptr<ScopedApp> scope_;
};

// The document's beeps, counted.
class CountingUi : public QuietDocumentUi {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

// Pictures read as the program reads them; the file dialog answers `answer`.
class FakePictureInput : public PictureInput {
public:
    KvWA2000::Ptr<KvWA2000::WA> ReadImageFile(const QString &path, int typeMask) override;
    std::vector<std::pair<QString, QString>> ReadFormats() override { return {}; }
    QString AskOpenFileName(const QString &folder, const QString &) override {
        folders.push_back(folder);
        return answer;
    }
    std::vector<std::string> TwainSources() override { return sources; }
    void TwainAcquireFrom(const std::string &product) override { acquired.push_back(product); }

    QString answer;
    std::vector<QString> folders;
    std::vector<std::string> sources;
    std::vector<std::string> acquired;
};

class FakeSizePage : public StitchSizePage {
public:
    explicit FakeSizePage(QWidget &frame);
    CTmHelpDlg &Dialog() override { return *dialog_; }
    void Load(const SizePageValues &values) override {
        loaded = values;
        ++loads;
    }
    std::optional<SizePageValues> Read() override;

    SizePageValues loaded;
    // What the user typed: replaces the loaded size and margins when set.
    std::optional<SizePageValues> typed;
    int loads = 0;

private:
    CTmHelpDlg *dialog_;
};

class FakeCanvasPage : public CanvasPage {
public:
    explicit FakeCanvasPage(QWidget &frame);
    CTmHelpDlg &Dialog() override { return *dialog_; }
    void Load(const CanvasPageValues &values) override { loaded = values; }
    CanvasPageValues Read() override { return loaded; }
    CanvasPageValues loaded;

private:
    CTmHelpDlg *dialog_;
};

class FakeKindPage : public StitchKindPage {
public:
    explicit FakeKindPage(QWidget &frame);
    CTmHelpDlg &Dialog() override { return *dialog_; }
    void SetKind(int value) override { kind = value; }
    int Kind() override { return kind; }
    int kind = 0;

private:
    CTmHelpDlg *dialog_;
};

class FakeHost : public WizardHost {
public:
    QWidget *MainWindow() override { return nullptr; }
    void UpdateInterface() override { ++interfaceUpdates; }
    bool OpenDocumentFile(const QString &path) override {
        opened.push_back(path);
        return true;
    }
    bool PromptOpenProject() override { return ++prompts, promptAnswer; }
    void PostCommand(int id) override { posted.push_back(id); }
    bool RunTwainSettings(QWidget *, int mode) override {
        settingsModes.push_back(mode);
        if (onSettings)
            onSettings();
        return settingsAnswer;
    }
    std::unique_ptr<StitchSizePage> MakeStitchSizePage(QWidget &frame) override;
    std::unique_ptr<CanvasPage> MakeCanvasPage(QWidget &frame) override;
    std::unique_ptr<StitchKindPage> MakeStitchKindPage(QWidget &frame) override;

    int interfaceUpdates = 0;
    int prompts = 0;
    bool promptAnswer = false;
    std::vector<QString> opened;
    std::vector<int> posted;
    std::vector<int> settingsModes;
    bool settingsAnswer = false;
    std::function<void()> onSettings; // the user's choice, written as the dialog writes it
    FakeSizePage *sizePage = nullptr; // the last one made
    FakeCanvasPage *canvasPage = nullptr;
    FakeKindPage *kindPage = nullptr;
};

// A 24-bit work area of the image (rows bottom-up, as every picture).
WAPtr PictureOf(const QImage &image);
// width x height in four flat quadrants: red, green, blue, white.
QImage QuadrantImage(int width, int height);
// Every row's bytes, bottom row first.
std::vector<uint8_t> Bytes(const KvWA2000::WA &picture);

} // namespace lacewyn::wizard_test
