#pragma once
// An application for the stitch dialog tests and a document with a small chart and flosses.
#include "testing/test_appcontext.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <gtest/gtest.h>

#include <memory>

namespace lacewyn::test {

CFlossColor TestFloss(const char *name, int number, int symbol);

class StitchDialogTest : public ::testing::Test {
protected:
    StitchDialogTest();
    // A chart of width x height stitches with three flosses.
    void MakeChart(int width, int height);

    TestAppContext app{kStandardLook};
    ScopedApp scope{app};
    std::unique_ptr<CLacewyn40Doc> doc = std::make_unique<CLacewyn40Doc>();
};

} // namespace lacewyn::test
