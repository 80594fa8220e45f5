/*
 * Builds the open dialog's filter from the formats the service lists at each call; a missing label
 * in the string table is replaced by an English one.
 */
#include <lacewyn/commands/files/picture_file_service.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/document/view/picture_input.h>

#include <platform/filefilter/file_filter.h>

namespace lacewyn {
namespace {

constexpr int IDS_ALL_SUPPORTED = 202;

} // namespace

QString PictureOpenFilter(PictureFileService &files) {
    QString allSupported = App().LoadString(IDS_ALL_SUPPORTED);
    if (allSupported.isEmpty())
        allSupported = QStringLiteral("All supported files");
    return platform::BuildReadFilter(allSupported, files.ReadFormats());
}

} // namespace lacewyn
