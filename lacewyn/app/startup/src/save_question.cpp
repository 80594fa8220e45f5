#include <lacewyn/startup/save_question.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <QFileInfo>

namespace lacewyn {

bool SaveModifiedDocument(CLacewyn40Doc &doc, const std::function<bool(QString &path)> &askPath) {
    if (!doc.IsModified())
        return true;
    const QString name = doc.GetPathName().isEmpty() ? doc.GetTitle() : doc.GetPathName();
    const int answer = App().StandardMessageBox(App().LoadString(kAskToSaveStringId).arg(name),
                                                MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    QString path = doc.GetPathName();
    if (path.isEmpty() && !askPath(path))
        return false;
    try {
        SaveProjectFile(doc, path);
    } catch (const ProjectWriteError &error) {
        App().StandardMessageBox(QString::fromStdString(error.what()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    doc.SetPathName(path);
    doc.SetTitle(QFileInfo(path).fileName());
    doc.SetModifiedFlag(false);
    return true;
}

} // namespace lacewyn
