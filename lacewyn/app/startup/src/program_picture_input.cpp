/*
 * Supplies pictures, the list of readable formats and an open-file prompt to the picture input
 * code. The owner window is held in the object, so its dialogs and the reader's share one parent.
 */
#include <lacewyn/startup/program_picture_input.h>

#include <lacewyn/input/picture_dialogs.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include <QFileDialog>

namespace lacewyn {

KvWA2000::Ptr<KvWA2000::WA> ProgramPictureInput::ReadImageFile(const QString &path, int typeMask) {
    CReadFileWA sink;
    if (!::ReadImageFile(&sink, owner_, path, typeMask, nullptr, nullptr, 0))
        return {};
    // The sink creates a whole work area behind its writable view.
    const KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture = sink.TakePicture();
    // A null picture, or one that is not a whole work area, comes out as an empty pointer.
    return KvWA2000::Ptr<KvWA2000::WA>(dynamic_cast<KvWA2000::WA *>(picture.get()));
}

std::vector<std::pair<QString, QString>> ProgramPictureInput::ReadFormats() {
    std::vector<std::pair<QString, QString>> formats;
    // The first call measures and the second fills; a length of zero or less means an empty list.
    const int length = ImExp_FillReadFormatsInfoW(nullptr, 0);
    if (length <= 0)
        return formats;
    std::wstring list(static_cast<size_t>(length) + 2, L'\0');
    ImExp_FillReadFormatsInfoW(list.data(), static_cast<unsigned>(list.size()));
    for (const input::FormatEntry &entry : input::ParseFormatList(list))
        formats.emplace_back(entry.name, entry.patterns.join(u';'));
    return formats;
}

// An empty string means that the user cancelled.
QString ProgramPictureInput::AskOpenFileName(const QString &folder, const QString &filter) {
    return QFileDialog::getOpenFileName(owner_, {}, folder, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

} // namespace lacewyn
