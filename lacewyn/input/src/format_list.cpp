/*
 * Replaces a file name's extension, or adds one where there is none.
 */
#include <lacewyn/input/picture_dialogs.h>

namespace lacewyn::input {

QString ReplaceExtension(const QString &name, const QString &extension) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in a folder name or at the start of the file name does not count: "a.b/c" and ".x"
    // keep their whole text.
    const QString stem = dot > slash + 1 ? name.left(dot) : name;
    return stem + u'.' + extension;
}

} // namespace lacewyn::input
