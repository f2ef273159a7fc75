// The folder listing: names as the file system holds them (bytes that are no valid UTF-8
// included), extensions, folders and links, and the modification time of each entry.
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/base/FolderListing.h"

namespace {
// The access time is set to `seconds` and the modification time to `seconds` plus 250 ns, so the
// listing's times can be checked to the nanosecond. A failed ASSERT returns only from this helper.
void Touch(const std::string& path, long seconds) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
    const timespec times[2] = {{seconds, 0}, {seconds, 250}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Matches each name byte for byte and returns nullptr when no entry has it.
const FolderEntry* Entry(const std::vector<FolderEntry>& all, const char* name) {
    for (const FolderEntry& e : all)
        if (e.name == name)
            return &e;
    return nullptr;
}
} // namespace

TEST(FolderListing, EntriesWithExtensionsKindsAndTimes) {
    TempDir dir;
    Touch(dir.File("a.MEM"), 1000);
    Touch(dir.File("noext"), 2000);
    Touch(dir.File("two.dots.rec"), 3000);
    const std::string latin1 = "caf\xe9.MEM"; // not UTF-8: listed as the same bytes
    Touch(dir.path() + "/" + latin1, 4000);
    ASSERT_EQ(::mkdir(dir.File("d.MEM").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(dir.File("a.MEM").c_str(), dir.File("link.MEM").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("gone").c_str(), dir.File("dangling.MEM").c_str()), 0);

    std::vector<FolderEntry> all;
    ASSERT_TRUE(ListFolder(dir.path().c_str(), all));
    // Seven entries: four files, the folder and the two links. The "." and ".." entries are left
    // out.
    EXPECT_EQ(all.size(), 7u);
    EXPECT_FALSE(Entry(all, ".") || Entry(all, ".."));
    const FolderEntry* a = Entry(all, "a.MEM");
    ASSERT_TRUE(a);
    EXPECT_STREQ(a->ext.GetString(), "MEM");
    EXPECT_TRUE(a->hasTime);
    // 1000 s times 10^9 plus 250 ns gives the time that Touch set.
    EXPECT_EQ(a->modified, 1000LL * 1000000000 + 250);
    EXPECT_FALSE(a->isFolder);
    EXPECT_STREQ(Entry(all, "noext")->ext.GetString(), "");
    // Only the part after the last dot is the extension.
    EXPECT_STREQ(Entry(all, "two.dots.rec")->ext.GetString(), "rec");
    ASSERT_TRUE(Entry(all, latin1.c_str()));
    EXPECT_EQ(Entry(all, latin1.c_str())->modified, 4000LL * 1000000000 + 250);
    EXPECT_TRUE(Entry(all, "d.MEM")->isFolder);
    // A link is listed with its target's time, not the link's own.
    EXPECT_EQ(Entry(all, "link.MEM")->modified, a->modified); // the link's target
    const FolderEntry* dangling = Entry(all, "dangling.MEM");
    ASSERT_TRUE(dangling);
    // A dangling link is still listed, but with no time and not as a folder.
    EXPECT_FALSE(dangling->hasTime);
    EXPECT_FALSE(dangling->isFolder);
}

TEST(FolderListing, MissingFolderOrFileFails) {
    TempDir dir;
    Touch(dir.File("f.MEM"), 1);
    // The vector starts with 3 entries, so a failed listing must be seen to empty it.
    std::vector<FolderEntry> all(3);
    EXPECT_FALSE(ListFolder((dir.path() + "/missing").c_str(), all));
    EXPECT_TRUE(all.empty());
    // A path that names a file and not a folder also fails.
    EXPECT_FALSE(ListFolder(dir.File("f.MEM").c_str(), all));
}
