// The slide list on real temporary folders (times set with utimensat): which files are
// listed, the three sorts in both directions with equal keys in directory order, the
// stepping targets and the paged menu.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/SlideList.h"

namespace {
class Folder {
public:
    Folder() {
        std::string tmpl = std::string(TestOutputDir()) + "/slide-XXXXXX";
        std::filesystem::create_directories(TestOutputDir());
        m_path = ::mkdtemp(tmpl.data());
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    // A file with the given modification time (seconds).
    void File(const std::string& name, long seconds = 1000) const {
        const std::string p = m_path + "/" + name;
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        const timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The names of a sorted list of entries given in "directory order".
std::string Sorted(std::vector<std::pair<const char*, long>> files, int kind, int dir) {
    std::vector<FolderEntry> entries;
    for (const auto& [name, time] : files) {
        FolderEntry e;
        e.name = name;
        e.ext = GetFileExtPart(e.name);
        e.hasTime = time >= 0;
        e.modified = time;
        entries.push_back(e);
    }
    CSlideList::SortEntries(entries, kind, dir);
    std::string out;
    for (const FolderEntry& e : entries)
        out.append(out.empty() ? "" : " ").append(e.name.GetString());
    return out;
}
} // namespace

TEST(SlideList, ListsTheWaveformFilesOfTheFolderOnly) {
    Folder f;
    f.File("a.MEM");
    f.File("B.rec");
    f.File("c.txt");
    f.File("e.Wav");
    f.File("noext");
    std::filesystem::create_directory(f.Path() + "/d.MEM");
    CSlideList list;
    ASSERT_TRUE(list.Scan((f.Path() + "/").c_str(), kSlideSortName, kSlideAscending));
    EXPECT_STREQ(list.GetFolder().GetString(), f.Path().c_str()); // trailing '/' removed
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetName(0, false).GetString(), "a.MEM");
    EXPECT_STREQ(list.GetName(1, false).GetString(), "B.rec");
    EXPECT_STREQ(list.GetName(2, true).GetString(), (f.Path() + "/e.Wav").c_str());
    EXPECT_STREQ(list.GetName(3, false).GetString(), "");
    EXPECT_STREQ(list.GetName(-1, true).GetString(), "");
    EXPECT_EQ(list.Find("B.rec"), 1);
    EXPECT_EQ(list.Find("b.rec"), -1);

    // A missing folder changes nothing.
    list.SetIndex(2);
    EXPECT_FALSE(list.Scan((f.Path() + "/missing").c_str(), 1, 0));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetIndex(), 2);
    // The root folder: "" and "/" both name it.
    CSlideList root;
    EXPECT_TRUE(root.Scan("", 0, 0));
    EXPECT_STREQ(root.GetFolder().GetString(), "/");
}

TEST(SlideList, SortsAreStableInBothDirections) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, long>> files;
        int kind, dir;
        const char* order;
    } cases[] = {
        {"none keeps the directory order", {{"b.mem", 1}, {"A.mem", 2}, {"c.mem", 3}}, 0, 1, "b.mem A.mem c.mem"},
        {"name descending", {{"b.mem", 1}, {"A.mem", 2}, {"c.mem", 3}}, 1, 1, "c.mem b.mem A.mem"},
        {"name ascending, case ignored", {{"b.mem", 1}, {"A.mem", 2}, {"c.mem", 3}}, 1, 0, "A.mem b.mem c.mem"},
        {"unknown kind sorts by name", {{"b.mem", 1}, {"A.mem", 2}}, 7, 0, "A.mem b.mem"},
        {"type ascending, equal types in directory order",
         {{"x.WAV", 1}, {"y.MEM", 2}, {"z.REC", 3}, {"w.MEM", 4}}, 2, 0, "y.MEM w.MEM z.REC x.WAV"},
        {"type descending, equal types in directory order",
         {{"x.WAV", 1}, {"y.MEM", 2}, {"z.REC", 3}, {"w.mem", 4}}, 2, 1, "x.WAV z.REC y.MEM w.mem"},
        {"date ascending", {{"n.MEM", 30}, {"o.MEM", 10}, {"p.MEM", 20}}, 3, 0, "o.MEM p.MEM n.MEM"},
        {"date descending, equal times in directory order",
         {{"n.MEM", 30}, {"o.MEM", 10}, {"p.MEM", 30}}, 3, 1, "n.MEM p.MEM o.MEM"},
        {"no status sorts as the oldest", {{"n.MEM", 30}, {"gone.MEM", -1}, {"p.MEM", 0}}, 3, 0,
         "gone.MEM p.MEM n.MEM"},
        {"double-byte names keep their second byte", {{"\x83" "a.MEM", 1}, {"\x83" "B.MEM", 2}}, 1, 0,
         "\x83" "B.MEM \x83" "a.MEM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.files, c.kind, c.dir), c.order) << c.name;
}

// The folder's own order, which sort kind "none" keeps and the other kinds start from, is by
// name without regard to case (names equal but for case by their bytes), whatever order
// the file system lists them in. The files are made in a scrambled order, so that neither
// the order of making nor its reverse reads as sorted.
TEST(SlideList, TheFoldersOrderIsByNameWithoutRegardToCase) {
    Folder f;
    for (const char* n : {"F5983.MEM", "demo.mem", "DEMO_QJ.MEM", "c.XYC", "F5813L.MEM", "a.MEM",
                          "DEMO_5813.MEM", "F5779.MEM", "b.rec", "A.MEM", "F5881.MEM", "e.Wav"})
        f.File(n);
    auto listed = [&](int kind, int dir) {
        CSlideList list;
        EXPECT_TRUE(list.Scan(f.Path().c_str(), kind, dir));
        std::string out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.append(out.empty() ? "" : " ").append(list.GetName(i, false).GetString());
        return out;
    };
    const std::string byName =
        "A.MEM a.MEM b.rec c.XYC demo.mem DEMO_5813.MEM DEMO_QJ.MEM e.Wav F5779.MEM F5813L.MEM "
        "F5881.MEM F5983.MEM";
    EXPECT_EQ(listed(kSlideSortNone, kSlideAscending), byName);
    EXPECT_EQ(listed(kSlideSortNone, kSlideDescending), byName) << "none has no direction";
    EXPECT_EQ(listed(kSlideSortType, kSlideAscending),
              "A.MEM a.MEM demo.mem DEMO_5813.MEM DEMO_QJ.MEM F5779.MEM F5813L.MEM F5881.MEM "
              "F5983.MEM b.rec e.Wav c.XYC")
        << "equal types in the folder's order";
}

TEST(SlideList, DateSortOnAFolderUsesTheFilesTimes) {
    Folder f;
    f.File("new.MEM", 3000);
    f.File("old.MEM", 1000);
    f.File("mid.REC", 2000);
    CSlideList list;
    ASSERT_TRUE(list.Scan(f.Path().c_str(), kSlideSortDate, kSlideDescending));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetName(0, false).GetString(), "new.MEM");
    EXPECT_STREQ(list.GetName(1, false).GetString(), "mid.REC");
    EXPECT_STREQ(list.GetName(2, false).GetString(), "old.MEM");
}

TEST(SlideList, StepTargets) {
    Folder f;
    for (const char* n : {"1.MEM", "2.MEM", "3.MEM", "4.MEM"})
        f.File(n);
    CSlideList list;
    ASSERT_TRUE(list.Scan(f.Path().c_str(), kSlideSortName, kSlideAscending));
    const struct {
        int index, step;
        bool absolute;
        int target;
    } cases[] = {
        {0, -1, false, -1}, // Prev on the first: nothing
        {3, 1, false, -1},  // Next on the last: nothing
        {0, 1, false, 1},   {2, -1, false, 1},
        {0, 4, false, 3},   // Ctrl+Next: +count, clamped to the last
        {3, -4, false, 0},  // Ctrl+Prev
        {1, 0, true, 0},    // File Number 1
        {1, 1, true, -1},   // the file that is shown
        {-1, 0, false, 0},  // right after a new folder: its first file
        {2, 99, true, 3},   {2, -5, true, 0},
    };
    for (const auto& c : cases) {
        list.SetIndex(c.index);
        EXPECT_EQ(list.StepTarget(c.step, c.absolute), c.target)
            << "index " << c.index << " step " << c.step << (c.absolute ? " absolute" : "");
    }
    CSlideList empty;
    EXPECT_EQ(empty.StepTarget(1, false), -1);
}

TEST(SlideList, MenuPagesWrapAfterTheLast) {
    Folder f;
    for (int i = 0; i < 75; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.MEM", i);
        f.File(name);
    }
    CSlideList list;
    ASSERT_TRUE(list.Scan(f.Path().c_str(), kSlideSortName, kSlideAscending));
    const int expected[][2] = {{0, 30}, {30, 60}, {60, 75}, {0, 30}, {30, 60}};
    for (const auto& e : expected) {
        int first = -1, end = -1;
        list.NextMenuPage(30, first, end);
        EXPECT_EQ(first, e[0]);
        EXPECT_EQ(end, e[1]);
    }
    // Choosing an entry steps the page back: the next opening shows the same page.
    list.SetMenuPage(list.GetMenuPage() - 1);
    int first = -1, end = -1;
    list.NextMenuPage(30, first, end);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(CSlideList::MenuPageSize(0), 1);
    EXPECT_EQ(CSlideList::MenuPageSize(-5), 100);
    EXPECT_EQ(CSlideList::MenuPageSize(101), 100);
    EXPECT_EQ(CSlideList::MenuPageSize(30), 30);
    // "SlideMenuNum" 0: one file per page.
    list.SetMenuPage(-1);
    list.NextMenuPage(0, first, end);
    EXPECT_EQ(end - first, 1);
    // -5: at most 100 per page, so all 75 files on one page.
    list.SetMenuPage(-1);
    list.NextMenuPage(-5, first, end);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 75);
}
