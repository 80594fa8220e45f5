#pragma once
// Fixtures for the picture-file tests: the application objects, a temporary folder, pictures made
// in the test, captured imgxio reports and a look at received work areas.
#include <imgxio/imgxio.h>
#include <kvwa/kvwa.h>

#include "testing/test_appcontext.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace picturefiles::test {

// The Qt application and the program's context with the layer's strings.
class PictureEnvironment {
public:
    PictureEnvironment();
    ~PictureEnvironment();
    QString Path(const QString &name) const { return folder_.filePath(name); }
    lacewyn::TestAppContext &Context() { return *context_; }
    std::vector<std::string> reports;

private:
    QTemporaryDir folder_;
    std::unique_ptr<lacewyn::TestAppContext> context_;
    std::unique_ptr<lacewyn::ScopedApp> scope_;
};

// A picture with detail in every channel, so that row order and channel order show.
QImage TestPicture(int width, int height);
// Runs a tool; true when it exits with 0.
bool RunTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);

// Row `row` of a work area (bottom row 0), its bytes per line long.
std::vector<uint8_t> WorkAreaRow(const KvWA2000::ReadWriteWA &picture, int row);

} // namespace picturefiles::test
