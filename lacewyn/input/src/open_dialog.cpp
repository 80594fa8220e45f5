/*
 * Runs a Qt open dialog whose filters come from the readers that imgxio reports, followed by one
 * entry that joins all their patterns. The chosen filter and folder are read from the profile
 * before the dialog runs and written back only after a file is accepted. The filter is stored as a
 * position counted from 1, which leaves 0 to mean none.
 */
#include <lacewyn/input/picture_dialogs.h>

#include <imgxio/imgxio.h>
#include <lacewyn/appcontext.h>

#include <QFileInfo>

namespace {

constexpr int kAllSupportedStringId = 14;
const QString kFilesSection = QStringLiteral("FILES");
const QString kOpenDirKey = QStringLiteral("DEFAULTOPENDIR");
const QString kOpenFormatKey = QStringLiteral("DEFAULTOPENFORMAT");

std::wstring ReadFormatList() {
    // The call without a buffer only asks for the length; the second call fills the list.
    const int length = ImExp_FillReadFormatsInfoW(nullptr, 0);
    if (length <= 0)
        return {};
    // The two extra zero characters leave room for terminators beyond the reported length.
    std::wstring list(static_cast<size_t>(length) + 2, L'\0');
    ImExp_FillReadFormatsInfoW(list.data(), static_cast<unsigned>(list.size()));
    return list;
}

} // namespace

CMyOpenFileDlg::CMyOpenFileDlg(QWidget *parent) : dialog_(parent) {
    dialog_.setOption(QFileDialog::DontUseNativeDialog);
    dialog_.setAcceptMode(QFileDialog::AcceptOpen);
    dialog_.setFileMode(QFileDialog::ExistingFile);
}

int CMyOpenFileDlg::DoModal() {
    std::vector<platform::FormatEntry> entries = platform::ParseFormatList(ReadFormatList());
    platform::FormatEntry all{lacewyn::App().LoadString(kAllSupportedStringId), {}};
    for (const auto &entry : entries)
        all.patterns += entry.patterns;
    // Added after the loop, so the joined entry does not take in its own patterns.
    entries.push_back(all);
    QStringList filters;
    for (const auto &entry : entries)
        filters.push_back(platform::DialogFilter(entry));
    dialog_.setNameFilters(filters);

    lacewyn::Profile &profile = lacewyn::App().Settings();
    const int remembered = profile.GetProfileInt(kFilesSection, kOpenFormatKey, 0);
    // A stored 1 means filters[0]. A value of 0 or one past the end leaves the dialog's own first
    // filter in place.
    if (remembered >= 1 && remembered <= filters.size())
        dialog_.selectNameFilter(filters[remembered - 1]);
    const QString folder = profile.GetProfileString(kFilesSection, kOpenDirKey);
    if (!folder.isEmpty())
        dialog_.setDirectory(folder);

    const int result = dialog_.exec();
    if (result == QDialog::Accepted && !dialog_.selectedFiles().isEmpty()) {
        path_ = dialog_.selectedFiles().front();
        // A filter that is not found gives -1 + 1 = 0, which the next run reads as no preference.
        profile.WriteProfileInt(kFilesSection, kOpenFormatKey,
                                static_cast<int>(filters.indexOf(dialog_.selectedNameFilter())) + 1);
        profile.WriteProfileString(kFilesSection, kOpenDirKey, QFileInfo(path_).absolutePath());
    }
    return result;
}
