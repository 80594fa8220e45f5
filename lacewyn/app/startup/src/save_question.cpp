/*
 * Asks whether to save a modified document and returns true when the caller may go on, which means
 * it was unmodified, declined or saved.
 */
#include <lacewyn/startup/save_question.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/files/project_documents.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn {

bool SaveModifiedDocument(CLacewyn40Doc &doc, const std::function<bool(QString &path)> &askPath) {
    if (!doc.IsModified())
        return true;
    const QString name = doc.GetPathName().isEmpty() ? doc.GetTitle() : doc.GetPathName();
    const int answer = App().StandardMessageBox(App().LoadString(kAskToSaveStringId).arg(name),
                                                MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDNO)
        return true;
    // Cancel, or any answer other than Yes or No, stops the caller.
    if (answer != IDYES)
        return false;
    QString path = doc.GetPathName();
    if (path.isEmpty()) {
        // The proposed name goes in by reference, so askPath can replace it; false from it
        // abandons the save.
        path = ProposedProjectName(doc);
        if (!askPath(path))
            return false;
    }
    return SaveDocumentUnder(doc, path);
}

} // namespace lacewyn
