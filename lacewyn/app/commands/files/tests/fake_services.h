/*
 * Answers the picture commands' requests from public fields that a test fills in, and keeps call
 * arguments in lists that it reads afterwards. No disk, dialog or device is touched. A test sets
 * the answers, registers the objects and runs a command, then compares the lists. Because a test
 * keeps its own shared pointer to a registered object, it can change an answer between two
 * commands without registering again.
 */
#pragma once
// Services that answer as a test sets them and record what the commands asked.
#include <lacewyn/commands/files/acquisition_services.h>
#include <lacewyn/commands/files/picture_file_service.h>

#include <QStringList>

#include <functional>

namespace lacewyn::testing_support {

class FakePictureFiles : public PictureFileService {
public:
    WAPtr ReadPicture(QWidget *, const QString &path, int typeMask) override {
        // The paths pile up, while readType keeps just the mask of the latest call.
        reads << path;
        readType = typeMask;
        return picture;
    }
    std::vector<std::pair<QString, QString>> ReadFormats() override {
        return {{QStringLiteral("JPEG"), QStringLiteral("*.jpg;*.jpeg")},
                {QStringLiteral("PNG"), QStringLiteral("*.png")}};
    }
    QString AskOpenPicture(QWidget *, const QString &folder, const QString &filter) override {
        folders << folder;
        filters << filter;
        // An empty openAnswer, the default, stands for a cancelled dialog.
        return openAnswer;
    }
    bool AskSavePicture(QWidget *, QString &) override { return false; }
    bool WritePicture(QWidget *, KvWA2000::WA &, const QString &, const QString &) override { return false; }

    WAPtr picture;
    QString openAnswer;
    QStringList reads;
    int readType = 0;
    QStringList folders;
    QStringList filters;
};

class FakeTwain : public TwainAcquisitionService {
public:
    std::vector<std::string> Sources() override { return sources; }
    void AcquireFrom(const std::string &product) override { acquired.push_back(product); }
    bool SourceEnabled() const override { return enabled; }

    std::vector<std::string> sources;
    std::vector<std::string> acquired;
    bool enabled = false;
};

class FakeCameraCards : public CameraCardService {
public:
    QString FindCameraCardFolder() override {
        ++searches;
        return folder;
    }
    QString folder;
    int searches = 0;
};

class FakeTwainSettings : public TwainSettingsService {
public:
    bool Run(QWidget *parent, int mode) override {
        modes.push_back(mode);
        parents.push_back(parent);
        // The callback runs before Run returns, so a caller that gets true already finds the
        // chosen source stored. With accept false it is skipped, as a cancelled dialog stores
        // nothing.
        if (onOk && accept)
            onOk();
        return accept;
    }
    bool accept = false;
    std::function<void()> onOk;
    std::vector<int> modes;
    std::vector<QWidget *> parents;
};

} // namespace lacewyn::testing_support
