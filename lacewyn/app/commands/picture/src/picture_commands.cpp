/*
 * Turns command ids into changes of the document's picture-editing state. Registrations pairs each
 * id with a handler and, where a service is needed, a gate that asks the registry; Run searches
 * the same rows. ApplyOperation lends the edited picture and the selection to a service, then puts
 * the old picture on the undo history and swaps in the result. The object keeps references to the
 * document and the registry and its handlers capture this, so the document, the registry and the
 * commands must outlive the registered rows.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/picture/picture_commands.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/picture/picture_operation_service.h>
#include <lacewyn/commands/picture/picture_popups.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/picture/fragment_selection.h>

#include <QCursor>

#include <optional>

namespace lacewyn {

using namespace picture_commands;

PictureCommands::PictureCommands(CLacewyn40Doc &doc, const ServiceRegistry &services)
    : m_doc(doc), m_services(services) {}

namespace {

constexpr int kRotateSubmenu = 0;
constexpr int kFilterSubmenu = 1;
constexpr int kSizeSubmenu = 2;

} // namespace

std::vector<CommandRegistration> PictureCommands::Registrations() {
    std::vector<CommandRegistration> rows{
        {kStartEditing, {.run = [this](int) { StartEditing(); }}},
        {kEditInitialImage, {.run = [this](int) { ToggleEditing(); }}},
        {kFinishEditing, {.run = [this](int) { FinishEditing(); }}},
        {kResetPicture, {.run = [this](int) { Reset(); }}},
        // The "Filter" and "Size" menus end at the cursor.
        {kRotatePopup,
         {.run = [this](int) { PopUp(kRotateSubmenu, false); }, .service = PopupGate(kRotateSubmenu)}},
        {kFilterPopup,
         {.run = [this](int) { PopUp(kFilterSubmenu, true); }, .service = PopupGate(kFilterSubmenu)}},
        {kSizePopup, {.run = [this](int) { PopUp(kSizeSubmenu, true); }, .service = PopupGate(kSizeSubmenu)}},
        {kSavePictureAs,
         {.run = [this](int) { SavePictureAs(); }, .service = m_services.GateFor<PictureFileService>()}},
        {kRemovePicture, {.run = [this](int) { RemovePicture(); }}},
    };
    // The captured key is a plain pointer into the static operation list, so it stays valid as
    // long as the program runs. The handler drops ApplyOperation's answer: a cancelled operation
    // still counts as a command that ran.
    for (const PictureOperation &operation : PictureOperations())
        rows.push_back({operation.id,
                        {.run = [this, key = operation.key](int) { ApplyOperation(key); },
                         .service = m_services.GateFor<PictureOperationService>(operation.key)}});
    return rows;
}

// A pop-up is served while any operation of its submenu is.
CommandRow::Gate PictureCommands::PopupGate(int submenu) const {
    // The gate asks the registry at every call instead of keeping an answer, so services provided
    // or withdrawn later show without registering again. Separators find no operation and are
    // passed over.
    return [&services = m_services, submenu] {
        for (const PictureMenuItem &item : PicturePopupItems(submenu))
            if (const PictureOperation *operation = FindPictureOperation(item.id);
                operation && services.Has<PictureOperationService>(operation->key))
                return true;
        return false;
    };
}

bool PictureCommands::Run(int id) {
    return RunRegistered(Registrations(), id, DocumentFailureReport(m_doc));
}

void PictureCommands::StartEditing() {
    // Stitch mode ends before editing begins, and the palettes are updated last, when the document
    // is already in picture editing and at the picture step.
    m_doc.LeaveStitchMode();
    m_doc.BeginPictureEditing();
    m_doc.GoToStep(kPictureStep);
    m_doc.UpdatePalettes();
}

void PictureCommands::ToggleEditing() {
    if (m_doc.m_bPictureEditing)
        FinishEditing();
    else
        StartEditing();
}

void PictureCommands::FinishEditing() {
    m_doc.FinishPictureEditing();
}

void PictureCommands::Reset() {
    // Both histories go first: with no edits left in them, a Finish that follows neither asks nor
    // reconverts.
    m_doc.ClearPictureUndo();
    // The false makes a copy that shares the project picture's pages. Without a project picture
    // the edited picture becomes null.
    m_doc.m_pEditedPicture = m_doc.m_pPicture ? WAPtr(new KvWA2000::WA(*m_doc.m_pPicture, false)) : WAPtr();
    m_doc.m_bPictureEditing = 1;
    // Layouts are redone only when the display mode changes; the repaint below is needed in either
    // case, since the edited picture is new.
    if (m_doc.m_nDisplayMode != DISPLAY_PICTURE) {
        m_doc.m_nDisplayMode = DISPLAY_PICTURE;
        m_doc.UpdateAllViewLayouts();
    }
    m_doc.UpdateAllViews();
}

bool PictureCommands::ApplyOperation(const std::string &key) {
    auto *operation = m_services.Find<PictureOperationService>(key);
    // These checks repeat what the table's rules may have asked, because callers can come here
    // directly, past those rules.
    if (!operation || !m_doc.m_bPictureEditing || !m_doc.m_pEditedPicture)
        return false;
    // The selection is borrowed: a crop moves the document's own fragment.
    std::optional<FragmentSelection> selection;
    // The wrapper lives on this stack frame, so a service may use the selection only until Apply
    // returns.
    if (m_doc.m_selection)
        selection.emplace(m_doc.m_selection);
    // Nothing in the document has changed up to here, so an exception or a null result leaves the
    // edited picture and its history as they were.
    WAPtr result = operation->Apply({*m_doc.m_pEditedPicture, selection ? &*selection : nullptr, Owner()});
    if (!result)
        return false;
    // Must come before the assignment: the history has to receive the picture as it was before the
    // operation, not the result.
    m_doc.PushPictureUndo();
    m_doc.m_pEditedPicture = std::move(result);
    m_doc.UpdateAllViews();
    m_doc.UpdatePalettes();
    return true;
}

void PictureCommands::PopUp(int submenu, bool rightAligned) {
    if (m_popup)
        m_popup(submenu, m_cursorPosition ? m_cursorPosition() : QCursor::pos(), rightAligned);
}

void PictureCommands::SavePictureAs() {
    // During editing the edited picture is saved, even if Finish has not yet written it back;
    // otherwise the project picture is.
    const WAPtr &picture = m_doc.m_bPictureEditing ? m_doc.m_pEditedPicture : m_doc.m_pPicture;
    auto *files = m_services.Find<PictureFileService>();
    if (!picture || !files)
        return;
    QString path;
    if (!files->AskSavePicture(Owner(), path))
        return;
    // The writer reads a copy sharing the picture's pages, so the picture itself stays untouched.
    const WAPtr copy(new KvWA2000::WA(*picture, false));
    files->WritePicture(Owner(), *copy, path, m_doc.m_strPicturePath);
}

void PictureCommands::RemovePicture() {
    if (!m_doc.m_pPicture)
        return;
    // Finishing first gives the user the chance to have the edits converted into the chart before
    // the picture goes.
    if (m_doc.m_bPictureEditing)
        m_doc.FinishPictureEditing();
    // The snapshot is taken while the picture is still set, so that Undo can bring it back. After
    // a reconversion by Finish this is the second snapshot.
    m_doc.PushUndo();
    m_doc.m_pPicture = nullptr;
    // Without a chart no snapshot is kept, and with it the modified flag would stay clear: the
    // removal must still reach the project file.
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews();
}

} // namespace lacewyn
