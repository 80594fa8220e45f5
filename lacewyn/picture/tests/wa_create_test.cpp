/*
 * Checks that refused sizes answer null and that a created or copied work area comes back usable,
 * the new one with no other holder.
 */
#include <gtest/gtest.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

namespace {

TEST(NewWorkArea, AnswersNullForSizesTheLibraryRefuses) {
    EXPECT_EQ(NewWorkArea(WA_RGB, 0, 5, nullptr), nullptr);
    EXPECT_EQ(NewWorkArea(WA_GRAY, 5, -1, nullptr), nullptr);
}

TEST(NewWorkArea, GivesTheCallerTheOnlyReference) {
    const OwnedWorkArea wa = NewWorkArea(WA_RGB, 3, 2, nullptr);
    ASSERT_NE(wa, nullptr);
    EXPECT_FALSE(wa->IsShared());
    EXPECT_EQ(wa->GetW(), 3);
    // The copy takes its size from the source.
    OwnedWorkArea copy(NewWorkArea(*wa));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetH(), 2);
}

} // namespace

} // namespace lacewyn
