/*
 * Wraps loading and saving of a project in the program's own bookkeeping. The file work comes
 * first and the profile, title, path and flag follow after it has succeeded, so a failed step
 * leaves them alone. SaveDocumentUnder adds the message box and the renaming to
 * SaveProjectDocument, which itself shows nothing.
 */
#include <lacewyn/commands/files/project_documents.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/project/recent_projects.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <platform/atomicfile/file_ops.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <new>

namespace lacewyn {
namespace {

// The step an opened project goes to when it has a chart.
constexpr int kStitchStep = 3;

void RememberLastProject(const QString &path) {
    App().Settings().WriteProfileString(QStringLiteral("WIZARD"), QStringLiteral("LASTPROJECT"), path);
}

} // namespace

bool OpenProjectDocument(CLacewyn40Doc &doc, const QString &path, QString *error) {
    // Cleared first, so false with an empty text means a refused file type, and false with a text
    // means a failed read.
    if (error)
        error->clear();
    // Pictures come in through "Disk..." instead.
    if (QFileInfo(path).suffix().toLower() != QStringLiteral("cse"))
        return false;
    try {
        LoadProjectFile(doc, path);
    } catch (const ProjectReadError &failure) {
        if (error)
            *error = QString::fromStdString(failure.what());
        return false;
    } catch (const std::bad_alloc &) {
        if (error)
            *error = QStringLiteral("Not enough memory to open \"%1\".").arg(path);
        return false;
    }
    const QFileInfo file(path);
    doc.SetTitle(file.fileName());
    RememberLastProject(file.absoluteFilePath());
    // A project without a chart skips the stitch step and the palettes.
    if (doc.m_pStitchImage) {
        doc.GoToStep(kStitchStep);
        doc.RestorePaletteWindows();
        doc.ScaleCellBitmaps();
    }
    doc.UpdateAllViews();
    return true;
}

bool SaveProjectDocument(CLacewyn40Doc &doc, const QString &path, QString *error, platform::FileOps &ops) {
    try {
        SaveProjectFile(doc, path, ops);
    } catch (const ProjectWriteError &failure) {
        if (error)
            *error = QString::fromStdString(failure.what());
        return false;
    }
    // Stored as an absolute path, so it still leads to the file when the working folder changes.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    RememberLastProject(absolute);
    RenewRecentProjects(App().Settings(), absolute,
                        [](const QString &listed) { return QFileInfo::exists(listed); });
    doc.SetModifiedFlag(false);
    return true;
}

bool SaveDocumentUnder(CLacewyn40Doc &doc, const QString &path, platform::FileOps &ops) {
    QString error;
    if (!SaveProjectDocument(doc, path, &error, ops)) {
        App().StandardMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Set after success, so a failed Save As does not redirect the next Save.
    doc.SetPathName(path);
    doc.SetTitle(QFileInfo(path).fileName());
    return true;
}

bool SaveDocumentUnder(CLacewyn40Doc &doc, const QString &path) {
    return SaveDocumentUnder(doc, path, platform::FileOps::System());
}

QString ProposedProjectName(const CLacewyn40Doc &doc) {
    if (!doc.GetPathName().isEmpty())
        return doc.GetPathName();
    QString title = doc.GetTitle();
    // The title "Rose 1/2" is cut at the slash and proposed as "Rose 1.cse"; a title without such
    // a character is kept whole.
    const qsizetype cut = title.indexOf(QRegularExpression(QStringLiteral("[?#%;/\\\\]")));
    if (cut >= 0)
        title.truncate(cut);
    return title + QStringLiteral(".cse");
}

} // namespace lacewyn
