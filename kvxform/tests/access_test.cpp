/*
 * Drives a read cursor and a writable cursor over an in-memory site that counts the blocks it
 * answers. A cursor needs a plane and then a position before it holds a block, and its extent and
 * pointers describe that block, not the position. Changing the plane drops the block, while
 * copying or assigning a cursor takes plane, position and block along.
 */
#include <kvxform/access.h>
#include <kvxform/exceptions.h>
#include <kvxform_testing/byte_site.h>

#include <gtest/gtest.h>

namespace {

using kvxform_testing::BlockShape;
using kvxform_testing::ByteSite;

TEST(KVXFREADACCESS, WithoutAPlaneOrBlockEveryAccessThrowsBadParams) {
    ByteSite site(4, 4, {{1, 1, 1}});
    KVXFREADACCESS cursor(site);
    EXPECT_THROW(cursor.GetExtent(), xfbadparams);
    EXPECT_THROW(cursor.GetReadPtr(), xfbadparams);
    EXPECT_THROW(cursor.GetPlaneFormat(), xfbadparams);
    EXPECT_THROW(cursor.SetXY(0, 0), xfbadparams);
    // The plane count comes from the site, so it answers while no plane is chosen.
    EXPECT_EQ(cursor.GetPlaneNum(), 1);

    KVXFREADACCESS siteless;
    EXPECT_THROW(siteless.GetPlaneNum(), xfbadparams);
    EXPECT_THROW(siteless.SetPlane(0), xfbadparams);

    cursor.SetPlane(3); // no such plane: the site answers null
    EXPECT_THROW(cursor.GetPlaneFormat(), xfbadparams);
}

TEST(KVXFREADACCESS, MovesFetchBlocksOnlyWhenThePositionChanges) {
    ByteSite site(8, 4, {{1, 1, 1}, {3, 1, 3}}, BlockShape{4});
    site.plane(1).fillPattern(1);
    KVXFREADACCESS cursor(site);
    cursor.SetPlane(1);
    EXPECT_EQ(cursor.GetPlane(), 1);
    EXPECT_EQ(cursor.GetPlaneFormat().bytesPerPixel, 3);
    cursor.SetXY(5, 2);
    cursor.SetXY(5, 2);
    EXPECT_EQ(site.blocksAnswered(), 1);
    // Blocks are four pixels wide, so column 5 lies in the one spanning 4 to 8, and the read
    // pointer stands at its first pixel, (4, 2).
    RECT extent = cursor.GetExtent();
    EXPECT_EQ(extent.left, 4);
    EXPECT_EQ(extent.right, 8);
    EXPECT_EQ(extent.top, 2);
    EXPECT_EQ(cursor.GetReadPtr()[0], site.plane(1).pixel(4, 2)[0]);
    cursor.SetPlane(1);
    EXPECT_EQ(site.blocksAnswered(), 1);

    KVXFREADACCESS copy(cursor);
    EXPECT_EQ(copy.GetX(), 5);
    EXPECT_EQ(copy.GetY(), 2);
    EXPECT_EQ(copy.GetExtent().left, 4);
    KVXFREADACCESS assigned;
    assigned = cursor;
    EXPECT_EQ(assigned.GetReadPtr()[2], site.plane(1).pixel(4, 2)[2]);

    cursor.SetPlane(0); // another plane drops the block
    EXPECT_THROW(cursor.GetExtent(), xfbadparams);
}

TEST(KVXFACCESS, WritesThroughTheWritableBlock) {
    ByteSite site(6, 3, {{1, 1, 1}});
    KVXFACCESS cursor(site);
    EXPECT_THROW(cursor.GetPtr(), xfbadparams);
    cursor.SetPlane(0);
    cursor.SetXY(2, 1);
    // The block starts at column 0, so index 1 is pixel (1, 1) although the cursor stands at (2,
    // 1).
    cursor.GetPtr()[1] = 77;
    EXPECT_EQ(site.plane(0).pixel(1, 1)[0], 77);
    EXPECT_EQ(cursor.GetReadPtr(), cursor.GetPtr());

    KVXFACCESS copy(cursor);
    EXPECT_EQ(copy.GetPtr()[1], 77);
    KVXFACCESS assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetExtent().right, 6);

    site.setWritable(false);
    // A refused block does not leave the previous one in place, so the extent is gone too.
    cursor.SetXY(0, 0);
    EXPECT_THROW(cursor.GetPtr(), xfbadparams);
    EXPECT_THROW(cursor.GetExtent(), xfbadparams);
}

} // namespace
