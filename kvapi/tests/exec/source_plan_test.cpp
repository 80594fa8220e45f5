// Source and backup preparation as a table: switches and document state in, roles out.
#include "exec/source_plan.h"

#include <kvapi_exec.h>

#include <gtest/gtest.h>

using namespace kvapi::exec;
using R = SourceRole;
using D = DocumentSource;

namespace {

// One row of the table. The facts go to PlanSource, and the plan that comes back is compared with
// the expected one field by field. A new case needs only a new row in kCases, because the suite
// below runs Decides once per element.
struct PlanCase {
    // Becomes the last part of the test's name after its other characters are replaced, so two
    // rows must still differ once punctuation and spaces have turned into underscores.
    const char *name;
    SourceFacts facts;
    SourcePlan expected;
};

// A run in place on a document that allows backups, with an input.
SourceFacts InPlace(bool separate, bool reuse, bool backupFlag, bool hasBackup, D current) {
    // Fields not set here keep the values SourceFacts starts with, so a row states only what
    // differs from this common setup.
    SourceFacts f;
    f.hasDocument = true;
    f.backupAllowed = true;
    f.backupFlag = backupFlag;
    // The input is there even for a run in place: without it the plan ends with error 106, as the
    // "4 no input" row shows.
    f.hasInput = true;
    f.inPlace = true;
    f.separateSource = separate;
    f.reuse = reuse;
    f.hasImageBackup = hasBackup;
    f.documentSource = current;
    return f;
}

// Works on its own copy of the facts and returns it. The change is a plain function pointer, so
// the lambdas in the table cannot capture anything.
SourceFacts With(SourceFacts f, void (*change)(SourceFacts &)) {
    change(f);
    return f;
}

// A plan that succeeds. It always expects setDocSource, so a row where the document's source is
// not set has to build its SourcePlan by hand.
SourcePlan Plan(R source, R mask, bool makeBackup, bool clearDocSource = false) {
    SourcePlan p;
    p.source = source;
    p.mask = mask;
    p.makeBackup = makeBackup;
    p.clearDocSource = clearDocSource;
    p.setDocSource = true;
    return p;
}

// A plan that fails. The fields left alone keep their defaults, and makeBackup among them is still
// compared, so a failing plan must not ask for a backup either.
SourcePlan Error(int code, bool clearBackups = false) {
    SourcePlan p;
    p.error = code;
    p.clearBackups = clearBackups;
    return p;
}

const PlanCase kCases[] = {
    // Step 1: no backups allowed clears them and makes none.
    {"1 backups not allowed",
     With(InPlace(false, false, true, true, D::None), [](SourceFacts &f) { f.backupAllowed = false; }),
     [] {
         // Plan has no parameter for clearBackups, hence the lambda called on the spot. The backup
         // flag is set and a backup exists, yet none is made because backups are not allowed.
         SourcePlan p = Plan(R::Output, R::None, false);
         p.clearBackups = true;
         return p;
     }()},
    {"1 backup flag without a document",
     With(InPlace(false, false, true, false, D::None), [](SourceFacts &f) { f.hasDocument = false; }),
     Plan(R::Output, R::None, false)},
    // Step 2: from the existing backup.
    {"2 from backup",
     With(InPlace(true, false, true, true, D::None), [](SourceFacts &f) { f.method = kKvMethodFromBackup; }),
     Plan(R::ImageBackup, R::MaskBackup, false)},
    {"2 from a missing backup",
     With(InPlace(true, false, false, false, D::None),
          [](SourceFacts &f) { f.method = kKvMethodFromBackup; }),
     Error(53)},
    // Step 3: no source.
    {"3 no source, backup made",
     With(InPlace(true, false, true, false, D::Output), [](SourceFacts &f) { f.method = kKvMethodNoSource; }),
     [] {
         // Built without Plan because source, mask and setDocSource must stay at their defaults.
         // The backup flag still counts, so makeBackup is expected although there is no source.
         SourcePlan p;
         p.clearDocSource = true;
         p.makeBackup = true;
         return p;
     }()},
    // Step 4: an input, and -26 with a second output.
    {"4 no input",
     With(InPlace(true, false, true, false, D::None), [](SourceFacts &f) { f.hasInput = false; }),
     Error(106)},
    {"4 second output without -26",
     With(InPlace(true, false, false, false, D::None), [](SourceFacts &f) { f.hasSecondOutput = true; }),
     Error(106)},
    // Step 5: in place with a separate source.
    {"5a reuse keeps another source", InPlace(true, true, false, false, D::Other),
     Plan(R::KeptSource, R::KeptMask, false)},
    {"5a a source that is the output is dropped", InPlace(true, true, false, false, D::Output),
     Plan(R::CopyOfOutput, R::None, false, true)},
    {"5b reuse, kept backup copied before a new backup", InPlace(true, true, true, true, D::ImageBackup),
     Plan(R::CopyOfImageBackup, R::CopyOfMaskBackup, true)},
    {"5b reuse, nothing kept, new backup serves", InPlace(true, true, true, false, D::None),
     Plan(R::ImageBackup, R::MaskBackup, true, true)},
    {"5b reuse, kept backup without a new one", InPlace(true, true, false, true, D::ImageBackup),
     Plan(R::KeptSource, R::KeptMask, false)},
    {"5b no reuse, backup made and serves", InPlace(true, false, true, true, D::Other),
     Plan(R::ImageBackup, R::MaskBackup, true, true)},
    {"5b no reuse, existing backup, copies of the output",
     With(InPlace(true, false, false, true, D::None),
          [](SourceFacts &f) {
              // Both facts are needed: a second output without the mask input fails with 106 in
              // step 4. Together they make the mask a copy of the second output.
              f.hasSecondOutput = true;
              f.hasMaskInput = true;
          }),
     Plan(R::CopyOfOutput, R::CopyOfSecondOutput, false, true)},
    {"5c no backups, copy of the output", InPlace(true, false, false, false, D::None),
     Plan(R::CopyOfOutput, R::None, false, true)},
    // Step 6: in place without a separate source.
    {"6 backup made serves", InPlace(false, false, true, false, D::None),
     Plan(R::ImageBackup, R::MaskBackup, true)},
    {"6 the output itself",
     With(InPlace(false, false, false, false, D::None),
          [](SourceFacts &f) {
              // The same two facts as in the 5b row, but without a separate source the second
              // output serves directly instead of being copied.
              f.hasSecondOutput = true;
              f.hasMaskInput = true;
          }),
     Plan(R::Output, R::SecondOutput, false)},
    // Step 7: a separate output.
    {"7 the input serves, backup after",
     With(InPlace(false, false, true, false, D::None), [](SourceFacts &f) { f.inPlace = false; }),
     Plan(R::Input, R::None, true)},
    {"7 the input and -26",
     With(InPlace(false, false, false, false, D::None),
          [](SourceFacts &f) {
              f.inPlace = false;
              f.hasMaskInput = true;
          }),
     Plan(R::Input, R::MaskInput, false)},
    {"7 reuse, the output as source is copied",
     With(InPlace(true, true, false, false, D::Output), [](SourceFacts &f) { f.inPlace = false; }),
     Plan(R::CopyOfOutput, R::None, false)},
    {"7 reuse keeps the document's source",
     With(InPlace(false, true, false, false, D::Other), [](SourceFacts &f) { f.inPlace = false; }),
     Plan(R::KeptSource, R::KeptMask, false)},
    {"7 second output that is -26",
     With(InPlace(false, false, false, false, D::None),
          [](SourceFacts &f) {
              // The mask input is present, so step 4 has nothing to object to. The error comes
              // from the second output being that same input while the outputs are separate.
              f.inPlace = false;
              f.hasSecondOutput = true;
              f.hasMaskInput = true;
              f.secondOutputIsMaskInput = true;
          }),
     Error(106)},
};

class SourcePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SourcePlanTest, Decides) {
    const SourcePlan plan = PlanSource(GetParam().facts);
    const SourcePlan &want = GetParam().expected;
    // These three fields are compared for failing plans as well. EXPECT is used instead of ASSERT
    // so that one run reports each field that differs.
    EXPECT_EQ(plan.error, want.error);
    EXPECT_EQ(plan.clearBackups, want.clearBackups);
    EXPECT_EQ(plan.makeBackup, want.makeBackup);
    // After an error the roles and the document source flags are not part of the contract, so they
    // are not compared.
    if (want.error)
        return;
    EXPECT_EQ(plan.clearDocSource, want.clearDocSource);
    EXPECT_EQ(plan.setDocSource, want.setDocSource);
    EXPECT_EQ(plan.source, want.source);
    EXPECT_EQ(plan.mask, want.mask);
}

// The last argument names each test after its row. "1 backups not allowed" becomes
// Steps/SourcePlanTest.Decides/1_backups_not_allowed.
INSTANTIATE_TEST_SUITE_P(Steps, SourcePlanTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlanCase> &info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here. Each
                             // other character becomes one underscore, so "5a reuse" gives
                             // "5a_reuse" and ", " gives two. The cast keeps a negative char out
                             // of isalnum, where it would be undefined behaviour.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
