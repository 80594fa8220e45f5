/*
 * Covers the two colour corrections a context applies while painting: per-channel gamma tables and
 * an output colour profile. Gamma is checked first as a bare table and then through painted
 * pixels, including a low-colour context that stores the setting without using it. Profile output
 * is compared with the transicc command-line tool, which must be installed for that test. A
 * profile that cannot be loaded must leave the painted image exactly as it is without one.
 */
#include "colour_profile.h"
#include "gamma_tables.h"
#include "kvblit_test_support.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <lcms2.h>

using namespace kvblit_test;

TEST(KvblitGamma, TablesFollowThePowerLaw) {
    // An entry is 255 * (i / 255) ^ (gamma / 100), rounded to nearest. For 200, entry 128 gives
    // 64.25, so 64; for 25, entry 16 gives about 127.6, so 128, where truncation would give 127.
    EXPECT_EQ(kvblit::MakeGammaTable(200)[128], 64);
    EXPECT_EQ(kvblit::MakeGammaTable(25)[16], 128);
    const kvblit::GammaTable identity = kvblit::MakeGammaTable(100);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(identity[size_t(i)], i);
    // Zero and negative values count as the smallest exponent instead of an infinite one.
    EXPECT_EQ(kvblit::MakeGammaTable(0), kvblit::MakeGammaTable(1));
    EXPECT_EQ(kvblit::MakeGammaTable(-50)[0], 0);
}

TEST(KvblitGamma, TrueColourRowsAreCorrectedAndThePaintAsksForARepaint) {
    WaPtr wa = MakeRGB(1, 1, {qRgb(128, 128, 16)});
    ContextPtr c = MakeContext(wa.get());
    // PrepareForPaint returns 0 while the gamma is neutral and 5 once a correction has been set,
    // so the order of these calls matters.
    EXPECT_EQ(Base(*c).PrepareForPaint(), 0);
    c->SetMonitorGamma(200, 200, 25);
    EXPECT_EQ(Base(*c).PrepareForPaint(), 5);
    const QImage out = PaintToImage(*c, QSize(1, 1));
    // Each channel goes through its own table: 128 becomes 64 at gamma 200, and blue 16 becomes
    // 128 at gamma 25. A swapped red and blue would show here.
    EXPECT_EQ(out.pixel(0, 0), qRgb(64, 64, 128));
    int r, g, b;
    c->GetMonitorGamma(r, g, b);
    EXPECT_EQ(KV_MG(r, g, b), KV_MG(200, 200, 25));
}

TEST(KvblitGamma, LowColourContextStoresGammaAndChangesNothing) {
    WaPtr wa = MakeRGB(1, 1, {qRgb(128, 128, 128)});
    RecordingTarget target;
    ContextPtr c = MakeContext(wa.get(), &target, kFourBit);
    // Dropping what was recorded during creation means the later check sees only what
    // SetMonitorGamma causes.
    target.calls.clear();
    c->SetMonitorGamma(KV_MG(200, 200, 200));
    EXPECT_EQ(c->GetMonitorGamma(), KV_MG(200, 200, 200));
    EXPECT_TRUE(target.calls.empty());
    // The table stays the identity; a gamma of 200 in use would give 64 here.
    EXPECT_EQ(Base(*c).gammaTable(0)[128], 128);
}

TEST(KvblitColourProfile, IntentsMapToRenderingIntents) {
    EXPECT_EQ(kvblit::RenderingIntentOf(4), 0);
    EXPECT_EQ(kvblit::RenderingIntentOf(2), 1);
    EXPECT_EQ(kvblit::RenderingIntentOf(1), 2);
    EXPECT_EQ(kvblit::RenderingIntentOf(8), 3);
    // The accepted inputs are single bits, so the combination 3 is refused with -1.
    EXPECT_EQ(kvblit::RenderingIntentOf(3), -1);
    // A full path comes back as given, while a bare name that cannot be found resolves to an empty
    // string.
    EXPECT_EQ(kvblit::ResolveProfilePath("/a/b.icc"), "/a/b.icc");
    EXPECT_EQ(kvblit::ResolveProfilePath("no-such-profile.icc"), "");
}

namespace {

// A wide-gamut RGB profile of gamma 1.8 written by lcms2.
std::string WriteTestProfile(const QTemporaryDir &dir) {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve *curve = cmsBuildGamma(nullptr, 1.8);
    // All three channels share one curve, so it is freed once, after the profile has been saved
    // and closed.
    cmsToneCurve *curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    const std::string path = dir.filePath("wide.icc").toStdString();
    cmsSaveProfileToFile(profile, path.c_str());
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return path;
}

// Painted as one row of four, so window column x shows colour x and can be matched with line x of
// the transicc output.
const std::vector<QRgb> kColours = {qRgb(200, 30, 40), qRgb(20, 180, 90), qRgb(128, 128, 128),
                                    qRgb(5, 60, 250)};

QImage PaintWithProfile(const char *profile) {
    WaPtr wa = MakeRGB(4, 1, kColours);
    ContextPtr c = MakeContext(wa.get());
    if (profile)
        c->SetColorProfile(profile, nullptr, 4, 4);
    return PaintToImage(*c, QSize(4, 1));
}

} // namespace

TEST(KvblitColourProfile, StripsAgreeWithTransicc) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string profile = WriteTestProfile(dir);
    const QImage out = PaintWithProfile(profile.c_str());
    QProcess transicc;
    // Converts from the built-in sRGB profile to the test profile. Intent 0 is what
    // RenderingIntentOf gives for the 4 passed in PaintWithProfile, so both sides use the same
    // intent.
    transicc.start("transicc", {"-i*sRGB", QString::fromStdString("-o" + profile), "-t0", "-n"});
    ASSERT_TRUE(transicc.waitForStarted());
    for (QRgb c : kColours)
        transicc.write(QString("%1 %2 %3\n").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).toUtf8());
    // Closing the input lets transicc see the end of its data and exit; otherwise the wait below
    // would run into its timeout.
    transicc.closeWriteChannel();
    ASSERT_TRUE(transicc.waitForFinished());
    // Keeps only lines with exactly three fields, so any other output cannot shift the colours
    // against their columns.
    QStringList lines;
    for (const QString &line : QString::fromUtf8(transicc.readAllStandardOutput()).split('\n'))
        if (line.trimmed().split(' ', Qt::SkipEmptyParts).size() == 3)
            lines << line.trimmed();
    ASSERT_EQ(lines.size(), 4);
    for (int x = 0; x < 4; ++x) {
        const QStringList v = lines[x].split(' ', Qt::SkipEmptyParts);
        const QRgb got = out.pixel(x, 0);
        // The tool's values are read as doubles and the image holds whole 8-bit levels, so a
        // difference of up to 2 is allowed.
        EXPECT_NEAR(qRed(got), v[0].toDouble(), 2.0) << x;
        EXPECT_NEAR(qGreen(got), v[1].toDouble(), 2.0) << x;
        EXPECT_NEAR(qBlue(got), v[2].toDouble(), 2.0) << x;
    }
    // Also proves that the profile has a visible effect on these colours.
    EXPECT_NE(out, PaintWithProfile(nullptr));
}

TEST(KvblitColourProfile, MissingOrInvalidProfileLeavesOutputIdentical) {
    QTemporaryDir dir;
    const QString bogus = dir.filePath("bogus.icc");
    QFile file(bogus);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a profile at all");
    // Closing flushes the text to disk, so the loader meets invalid content and not an empty file.
    file.close();
    const QImage plain = PaintWithProfile(nullptr);
    // Three ways to fail: a full path with no file, a file that is no profile, and a bare name
    // that cannot be resolved.
    EXPECT_EQ(PaintWithProfile("/no/such/profile.icc"), plain);
    EXPECT_EQ(PaintWithProfile(bogus.toUtf8().constData()), plain);
    EXPECT_EQ(PaintWithProfile("missing.icc"), plain);
}
