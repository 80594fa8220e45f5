#pragma once
// Opening and saving ".cse" projects. A project is read into a fresh document that replaces the
// open one's chart only when the whole file was read; saving writes a temporary file beside the
// target and renames it over the target, so the previous project survives any failure.
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

class QIODevice;

namespace platform {
class FileOps;
}

namespace lacewyn {

class CLacewyn40Doc;

// Names the file and what was wrong with it.
class ProjectReadError : public std::runtime_error {
public:
    ProjectReadError(const QString &file, const std::string &problem);
    const QString &File() const { return file_; }

private:
    QString file_;
};

class ProjectWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr char kProjectMagic[] = "LACEWYN40";

// Reads project data (a file, a clipboard blob, a library piece) into a new document that
// touches no application state; name is only used in the error. Throws ProjectReadError.
std::unique_ptr<CLacewyn40Doc> LoadDetachedProject(QIODevice &device, const QString &name);
// The same from a file.
std::unique_ptr<CLacewyn40Doc> LoadDetachedProjectFile(const QString &path);
// Opens path into doc: on success doc holds the loaded chart with empty histories, on failure
// doc is untouched. Throws ProjectReadError.
void LoadProjectFile(CLacewyn40Doc &doc, const QString &path);
// Stores doc's project form into device; throws ProjectWriteError.
void WriteProject(CLacewyn40Doc &doc, QIODevice &device);
// Saves atomically, keeping the old file's permissions; throws ProjectWriteError and leaves the
// old file and no temporary behind.
void SaveProjectFile(CLacewyn40Doc &doc, const QString &path);
void SaveProjectFile(CLacewyn40Doc &doc, const QString &path, platform::FileOps &ops);

// Moves the chart state (picture, grids, parameters, elements, layers, origin, mode, path) of a
// loaded document into doc and points every element at doc's flosses.
void AdoptChartState(CLacewyn40Doc &doc, CLacewyn40Doc &&loaded);

} // namespace lacewyn
