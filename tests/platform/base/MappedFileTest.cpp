#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/base/File.h"
#include "platform/base/MappedFile.h"

namespace {

TEST(MappedFile, MapsTheWholeFileAndSeesInPlaceRewrites) {
    TempDir dir;
    const std::string path = dir.File("wave.MEM");
    std::ofstream(path, std::ios::binary) << std::string("HEADER") << std::string(100000, '\x7F');
    CMappedFile map;
    ASSERT_TRUE(map.Open(path.c_str()));
    ASSERT_EQ(map.GetSize(), 100006u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), 6), "HEADER");
    EXPECT_EQ(map.GetData()[100005], 0x7F);
    {
        // The header rewrite opens the mapped file for writing with no share restriction.
        CFile f(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
        f.Write("header", 6);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), 6), "header");
    CMappedFile moved(std::move(map));
    EXPECT_FALSE(map.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    EXPECT_EQ(moved.GetData(), nullptr);
}

TEST(MappedFile, EmptyMissingAndLargeFiles) {
    TempDir dir;
    const std::string empty = dir.File("empty.MEM");
    std::ofstream(empty, std::ios::binary).flush();
    CMappedFile map;
    ASSERT_TRUE(map.Open(empty.c_str()));
    EXPECT_EQ(map.GetSize(), 0u);
    EXPECT_NE(map.GetData(), nullptr);
    CFileException e;
    EXPECT_FALSE(map.Open(dir.File("missing.MEM").c_str(), &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(map.IsOpen());
    EXPECT_FALSE(map.Open(dir.path().c_str(), &e));
    // Sizes past 4 GiB: a sparse file, mapped without reading it.
    const std::string big = dir.File("big.MEM");
    {
        CFile f(big.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.SetLength((5ull << 30) + 3);
        f.Seek(-1, CFile::end);
        f.Write("\x5A", 1);
    }
    ASSERT_TRUE(map.Open(big.c_str()));
    EXPECT_EQ(map.GetSize(), (5ull << 30) + 3);
    EXPECT_EQ(map.GetData()[map.GetSize() - 1], 0x5A);
}

} // namespace
