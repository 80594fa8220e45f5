/*
 * Plain C entry points that cast the untyped owner back to a QWidget and block until the user
 * closes the window.
 */
#include "windows_entry.h"

#include "details_dialog.h"

#include <QDialog>
#include <QMessageBox>

RDTIF_WINDOWS_EXPORT void RdtifShowAbout(void *owner) {
    QMessageBox::information(static_cast<QWidget *>(owner), QString::fromLatin1(rdtif::kAboutCaption),
                             QString::fromLatin1(rdtif::kAboutText));
}

RDTIF_WINDOWS_EXPORT void RdtifShowDetails(void *owner, const char *listing) {
    // The temporary pointer lives until exec returns, then destroys the dialog.
    rdtif::makeDetailsDialog(static_cast<QWidget *>(owner), listing)->exec();
}
