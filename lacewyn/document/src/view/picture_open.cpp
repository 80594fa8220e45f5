// Opening a picture file into the project, and the TWAIN source check.
#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/view/chart_frame.h>
#include <lacewyn/document/view/picture_input.h>

#include <platform/filefilter/file_filter.h>

#include <QFileInfo>
#include <QStringList>

namespace lacewyn {

namespace {

constexpr int IDS_ALL_SUPPORTED = 202;
constexpr int IDS_UNTITLED = 61443;
constexpr int kWantRgb = 16;

} // namespace

// The name must match a listed source exactly, case included. Without an input object no source
// counts as installed.
int CLacewyn40Doc::IsTwainSourceInstalled(const QString &name) const {
    if (!m_pInput)
        return 0;
    for (const std::string &product : m_pInput->TwainSources())
        if (QString::fromLatin1(product.c_str()) == name)
            return 1;
    return 0;
}

int CLacewyn40Doc::AcquireFromTwainSource(const QString &name) {
    if (!IsTwainSourceInstalled(name))
        return 0;
    // m_pInput needs no check of its own here: the test above already fails when it is null.
    m_pInput->TwainAcquireFrom(name.toLatin1().toStdString());
    return 1;
}

void CLacewyn40Doc::OpenPicture(QString folder) {
    if (!m_pInput)
        return;
    // Only a folder that came from the profile is written back later. A folder given by the caller
    // leaves the remembered one unchanged.
    const bool fromProfile = folder.isEmpty();
    if (fromProfile)
        folder = App().Settings().GetProfileString(QStringLiteral("MAIN"), QStringLiteral("SAVEFOLDER"));
    QString allSupported = App().LoadString(IDS_ALL_SUPPORTED);
    if (allSupported.isEmpty())
        allSupported = QStringLiteral("All supported files");
    const QString path =
        m_pInput->AskOpenFileName(folder, platform::BuildReadFilter(allSupported, m_pInput->ReadFormats()));
    if (path.isEmpty())
        return;
    // The folder is stored with a closing slash: choosing /a/b/c.png stores /a/b/.
    if (fromProfile)
        App().Settings().WriteProfileString(QStringLiteral("MAIN"), QStringLiteral("SAVEFOLDER"),
                                            QFileInfo(path).absolutePath() + u'/');
    LoadPicture(path, DISPLAY_PICTURE, 1);
}

int CLacewyn40Doc::LoadPicture(const QString &path, int displayMode, int step) {
    if (!m_pInput)
        return 0;
    // The file is read before anything is discarded, so an unreadable file leaves the open project
    // as it was.
    WAPtr picture = m_pInput->ReadImageFile(path, kWantRgb);
    if (!picture)
        return 0;
    // An open project is replaced only if SaveModified agrees; otherwise the newly read picture is
    // dropped and 0 is returned.
    if (m_pPicture || m_pStitchImage) {
        if (m_pFrame && !m_pFrame->SaveModified())
            return 0;
        DeleteContents();
        SetTitle(App().LoadString(IDS_UNTITLED));
        SetPathName(QString());
        SetModifiedFlag(false);
    }
    m_strPicturePath = path;
    m_pPicture = std::move(picture);
    m_nPictureOrigin = PICTURE_FROM_FILE;
    m_pStitchImage = nullptr;
    m_pSecondPlane = nullptr;
    RemoveAllLayers();
    // Opening at step 1 does not mark the document as modified here; starting at another step
    // does.
    if (step != 1) {
        if (m_pFrame)
            m_pFrame->RunPrepareCommand();
        SetModifiedFlag();
    }
    // GoToStep does nothing in the standard look, so that look starts editing through a frame
    // command instead.
    if (!IsStandardLook())
        GoToStep(step);
    else if (step == 1 && m_pFrame)
        m_pFrame->RunStartEditingCommand();
    // Stored before the layout update, which picks the palettes by this mode.
    m_nDisplayMode = displayMode;
    UpdateAllViewLayouts();
    UpdateAllViews();
    ZoomViewsToHalf();
    // The layout update never opens the navigator, so it is opened here when its setting asks for
    // it.
    if (App().Options().palettesNavigator)
        ShowNavigator(1);
    return 1;
}

} // namespace lacewyn
