/*
 * Manages the settings of a chart: it fills them from the user's profile, copies and compares
 * them, writes them back and finds the thread-brand file they name. The constructor works in a
 * fixed order, since the brand search starts from the path just read and the bitmaps are built
 * from the colours and flosses. The bitmaps are derived data, so copying and assigning rebuild
 * them unless the WithoutBitmaps constructor is used. SyncCurrentColor keeps the floss selected in
 * the chart and the one selected in the brand in step.
 */
#include <lacewyn/document/model/stitch_params.h>

#include <lacewyn/appcontext.h>

#include <QDir>
#include <QFileInfo>

namespace lacewyn {

namespace {

const QString kSettings = QStringLiteral("SETTINGS");
const QString kText = QStringLiteral("TEXT");

} // namespace

CStitchParams::CStitchParams(BrandSearch search) {
    ReadSettings();
    FindBrandFile(search);
    FillDefaultFlosses();
    BuildStitchBitmaps();
}

CStitchParams::CStitchParams(const CStitchParams &other) : CStitchParams(other, WithoutBitmaps{}) {
    BuildStitchBitmaps();
}

// Leaves bitmaps_ null, which spares the cost of building; BuildStitchBitmaps creates it when
// first called.
CStitchParams::CStitchParams(const CStitchParams &other, WithoutBitmaps)
    : holeColor(other.holeColor), penWidth(other.penWidth), penShape(other.penShape),
      smoothText(other.smoothText), filledText(other.filledText), backstitchText(other.backstitchText),
      bitmaps_() {
    CopyPatternFields(other);
}

CStitchParams &CStitchParams::operator=(const CStitchParams &other) {
    // Hole colour, pen and text settings stay those of the target. Self-assignment would only
    // repeat the build.
    if (this != &other) {
        CopyPatternFields(other);
        BuildStitchBitmaps();
    }
    return *this;
}

// Shared by the copy constructors and assignment. A new field of the pattern belongs here and, if
// it makes two charts differ, in operator==.
void CStitchParams::CopyPatternFields(const CStitchParams &other) {
    flossesChosen = other.flossesChosen;
    wantedColors = other.wantedColors;
    flosses = other.flosses;
    stitchKind = other.stitchKind;
    canvasKind = other.canvasKind;
    canvasColor = other.canvasColor;
    canvasWidth = other.canvasWidth;
    canvasHeight = other.canvasHeight;
    fabricAcross = other.fabricAcross;
    fabricDown = other.fabricDown;
    reserved2 = other.reserved2;
    margins = other.margins;
    currentFloss = other.currentFloss;
    currentBrandFloss = other.currentBrandFloss;
    drawStitch = other.drawStitch;
    brandPath = other.brandPath;
}

// Leaves out flossesChosen, the hole colour, the text settings and the bitmaps, so a difference in
// those alone counts as equal.
bool CStitchParams::operator==(const CStitchParams &other) const {
    return flosses == other.flosses && wantedColors == other.wantedColors && stitchKind == other.stitchKind &&
           canvasKind == other.canvasKind && canvasColor == other.canvasColor &&
           canvasWidth == other.canvasWidth && canvasHeight == other.canvasHeight &&
           fabricAcross == other.fabricAcross && fabricDown == other.fabricDown &&
           reserved2 == other.reserved2 && margins == other.margins && currentFloss == other.currentFloss &&
           currentBrandFloss == other.currentBrandFloss && drawStitch == other.drawStitch &&
           brandPath == other.brandPath && penWidth == other.penWidth && penShape == other.penShape;
}

void CStitchParams::ReadSettings() {
    Profile &profile = App().Settings();
    auto get = [&](const QString &section, const char *key, int fallback) {
        return profile.GetProfileInt(section, QString::fromLatin1(key), fallback);
    };
    auto byte = [&](const char *key, int fallback) {
        return static_cast<uint8_t>(get(kSettings, key, fallback));
    };
    wantedColors = get(kSettings, "NEEDEDNUMCOLORS", 32);
    stitchKind = get(kSettings, "STITCHMETHOD", 0);
    canvasKind = get(kSettings, "UG", 4);
    brandPath = profile.GetProfileString(kSettings, QStringLiteral("BRAND"));
    canvasColor = {byte("UGR", 255), byte("UGG", 232), byte("UGB", 196)};
    holeColor = {byte("UGUGR", 127), byte("UGUGG", 127), byte("UGUGB", 127)};
    canvasWidth = get(kSettings, "HORZSIZE", 200);
    canvasHeight = get(kSettings, "VERTSIZE", 200);
    fabricAcross = get(kSettings, "HORZRES", 552);
    fabricDown = get(kSettings, "VERTRES", 552);
    margins = {get(kSettings, "MARGLEFT", 1), get(kSettings, "MARGTOP", 1), get(kSettings, "MARGRIGHT", 1),
               get(kSettings, "MARGBOTTOM", 1)};
    currentFloss = get(kSettings, "CURCOLOR", 0);
    drawStitch = get(kSettings, "DRAWSTITCH", 0);
    // -1 means that no brand floss is chosen yet; SyncCurrentColor then derives it.
    currentBrandFloss = get(kSettings, "CURBRANDCOLOR", -1);
    penWidth = get(kSettings, "PENWIDTH", 1);
    penShape = get(kSettings, "PENSHAPE", 1);
    smoothText = get(kText, "SMOOTH", 1);
    filledText = get(kText, "FILLED", 1);
    backstitchText = get(kText, "BACKSTITCH", 0);
}

// The sections and keys have to match those in ReadSettings, or a value would fall back to its
// default when next read.
void CStitchParams::WriteSettings() const {
    Profile &profile = App().Settings();
    auto put = [&](const QString &section, const char *key, int value) {
        profile.WriteProfileInt(section, QString::fromLatin1(key), value);
    };
    put(kSettings, "NEEDEDNUMCOLORS", wantedColors);
    put(kSettings, "STITCHMETHOD", stitchKind);
    put(kSettings, "UG", canvasKind);
    profile.WriteProfileString(kSettings, QStringLiteral("BRAND"), brandPath);
    put(kSettings, "UGR", canvasColor[0]);
    put(kSettings, "UGG", canvasColor[1]);
    put(kSettings, "UGB", canvasColor[2]);
    put(kSettings, "UGUGR", holeColor[0]);
    put(kSettings, "UGUGG", holeColor[1]);
    put(kSettings, "UGUGB", holeColor[2]);
    put(kSettings, "HORZSIZE", canvasWidth);
    put(kSettings, "VERTSIZE", canvasHeight);
    put(kSettings, "HORZRES", fabricAcross);
    put(kSettings, "VERTRES", fabricDown);
    put(kSettings, "MARGLEFT", margins[0]);
    put(kSettings, "MARGTOP", margins[1]);
    put(kSettings, "MARGRIGHT", margins[2]);
    put(kSettings, "MARGBOTTOM", margins[3]);
    put(kSettings, "CURCOLOR", currentFloss);
    put(kSettings, "DRAWSTITCH", drawStitch);
    put(kSettings, "CURBRANDCOLOR", currentBrandFloss);
    put(kSettings, "PENWIDTH", penWidth);
    put(kSettings, "PENSHAPE", penShape);
    put(kText, "SMOOTH", smoothText);
    put(kText, "FILLED", filledText);
    put(kText, "BACKSTITCH", backstitchText);
}

void CStitchParams::FindBrandFile(BrandSearch search) {
    // A remembered path is kept only while it still names a file.
    if (!brandPath.isEmpty() && QFileInfo(brandPath).isFile())
        return;
    const QString folder = App().Folders().brand;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.dat")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    const QStringList found = dir.entryList();
    if (found.isEmpty() && search == BrandSearch::Optional) {
        brandPath.clear();
        return;
    }
    if (found.isEmpty())
        throw FileException(FileException::FileNotFound, "no thread-brand file in " + folder.toStdString());
    // The first name in sorted order wins. No separator is added, so the folder has to end with
    // one.
    brandPath = folder + found.front();
}

// Builds 3 * 4 * 3 = 36 colours with blue changing fastest: red 85, green 63, blue 170 has index
// 12 + 3 + 2 = 17, which is also its symbol.
void CStitchParams::FillDefaultFlosses() {
    flosses.clear();
    int symbol = 0;
    for (int red : {0, 85, 170})
        for (int green : {0, 63, 127, 191})
            for (int blue : {0, 85, 170}) {
                CFlossColor floss;
                floss.number = 0;
                floss.symbol = symbol++;
                floss.red = static_cast<uint8_t>(red);
                floss.green = static_cast<uint8_t>(green);
                floss.blue = static_cast<uint8_t>(blue);
                flosses.push_back(floss);
            }
}

// brandIndex gives the brand index of each floss and needs FlossCount() entries; the result is the
// new currentBrandFloss.
int CStitchParams::SyncCurrentColor(const int *brandIndex) {
    const int count = FlossCount();
    if (currentBrandFloss == -1 && currentFloss >= 0 && currentFloss < count) {
        currentBrandFloss = brandIndex[currentFloss];
        return currentBrandFloss;
    }
    // A known brand floss takes precedence over currentFloss: with brandIndex 12, 40, 7 and
    // currentBrandFloss 40, currentFloss becomes 1. The first match wins if a value repeats.
    if (currentBrandFloss != -1) {
        for (int i = 0; i < count; ++i)
            if (brandIndex[i] == currentBrandFloss) {
                currentFloss = i;
                return currentBrandFloss;
            }
    }
    // Neither selection could be matched: fall back to the first floss, or to -1 when the list is
    // empty.
    currentFloss = 0;
    currentBrandFloss = count > 0 ? brandIndex[0] : -1;
    return currentBrandFloss;
}

// out needs 4 bytes per floss; the fourth is left as it was.
void CStitchParams::GetPaletteRGB(uint8_t *out) const {
    for (size_t i = 0; i < flosses.size(); ++i) {
        out[4 * i] = flosses[i].red;
        out[4 * i + 1] = flosses[i].green;
        out[4 * i + 2] = flosses[i].blue;
    }
}

// Backslashes count as separators too, and only the last suffix goes: Threads\Silk.v2.dat gives
// Silk.v2.
QString StoredBrandName(const QString &brandPath) {
    return QFileInfo(QString(brandPath).replace(u'\\', u'/')).completeBaseName();
}

QString ResolveStoredBrand(const QString &storedName, const QString &ext) {
    QString name = storedName;
    name.replace(u'\\', u'/');
    // Keeping just the last part means the folder comes from the list below and not from the
    // stored name.
    name = name.section(u'/', -1);
    if (name == QStringLiteral("..") || name == QStringLiteral("."))
        name.clear();
    const QString wanted = name + ext;
    const AppFolders &folders = App().Folders();
    for (const QString &folder : {folders.brand, folders.userData, folders.program}) {
        if (folder.isEmpty())
            continue;
        const QStringList entries = QDir(folder).entryList(QDir::Files);
        // Compared entry by entry because case counts on some file systems: a stored silk with
        // .DAT finds Silk.dat.
        for (const QString &entry : entries)
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return folder + entry;
    }
    // Nothing matched: a path is still returned, and whoever opens it has to cope with a missing
    // file, as SetColorsFromPalette does.
    return folders.program + wanted;
}

} // namespace lacewyn
