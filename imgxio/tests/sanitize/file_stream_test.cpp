/*
 * Tests the file stream that converters read and write through. Reading past the end gives short
 * counts or zeros, whereas a seek before the start or a failed write raises an exception; a failed
 * open is returned as false with its cause in an OpenError.
 */
#include "../../src/file_stream.h"
#include "../support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace imgxio {
namespace {

TEST(FileStream, ReadsToTheEndWithoutRaising) {
    std::string path = test::MakeTempDir() + "/f.bin";
    test::WriteText(path, "abc");
    CImExp_FileStream stream;
    ASSERT_TRUE(stream.OpenRead(path));
    char buffer[8] = {};
    // Words are read low byte first, and these two bytes leave one for the next read.
    EXPECT_EQ(stream.ReadWord(), 'a' | ('b' << 8));
    EXPECT_EQ(stream.Read(buffer, 8), 1u);
    EXPECT_EQ(stream.Read(buffer, 8), 0u);
    EXPECT_EQ(stream.Read(nullptr, 8), 0u);
    uint32_t at = 0;
    // One byte back from the end of three gives position 2.
    EXPECT_TRUE(stream.Seek(-1, 2, &at));
    EXPECT_EQ(at, 2u);
    // An unknown origin returns false, unlike the impossible position below, which throws.
    EXPECT_FALSE(stream.Seek(0, 3, nullptr));
    EXPECT_THROW(stream.Seek(-10, 0, nullptr), IOStreamException);
    stream.Close();
    EXPECT_EQ(stream.ReadByte(), 0);
}

TEST(FileStream, OpenFailuresCarryTheCause) {
    OpenError error;
    CImExp_FileStream stream;
    EXPECT_FALSE(stream.OpenRead("/nonexistent/dir/file", &error));
    EXPECT_EQ(error.cause, CImpExp_FileException::kFileNotFound);
    EXPECT_EQ(error.fileName, "/nonexistent/dir/file");
    struct Case {
        int error, cause;
    } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},  {EACCES, 5}, {ESPIPE, 9},
                 {EIO, 10},   {ENOSPC, 13}, {EDQUOT, 13}, {EBUSY, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(CImpExp_FileException::CauseFromErrno(c.error), c.cause) << c.error;
}

TEST(FileStream, WriteFailureRaisesWithTheName) {
    // Writes to this Linux device fail with ENOSPC, which gives a full disk without filling one.
    int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    CImExp_FileStream stream;
    stream.Adopt(fd, "full");
    try {
        stream.Write("xyz", 3);
        FAIL() << "no exception";
    } catch (const CImpExp_FileException &e) {
        EXPECT_EQ(e.Cause(), CImpExp_FileException::kDiskFull);
        EXPECT_EQ(e.FileName(), "full");
    }
}

} // namespace
} // namespace imgxio
