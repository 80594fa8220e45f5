/*
 * Shows that library and inspectors link, using one reduced factor.
 */
#include <gtest/gtest.h>
#include <kvxform_testing/inspectors.h>
TEST(Smoke, Builds) { EXPECT_EQ(XFFACT(0, 100, 0, 200), KvxformInspector::factor(2, 0, 1)); }
