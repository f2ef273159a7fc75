// The walk of an output's name: where it stops, the part that stops it is named, as a shell
// names it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/base/FileException.h"
#include "platform/base/ReplaceFile.h"

namespace {

// A file taken as a folder on the way, and a link that leads back to itself (at once, or
// through another), stop the walk: the output is refused, naming that file or link, and the
// file or link stays as it was.
TEST(ReplacePathWalk, APartThatIsNotAFolderAndALoopOfLinksAreNamed) {
    TempDir dir;
    std::ofstream(dir.File("plain.txt")) << "plain";
    ASSERT_EQ(::symlink("loop", dir.File("loop").c_str()), 0);
    ASSERT_EQ(::symlink("there", dir.File("back").c_str()), 0);
    ASSERT_EQ(::symlink("back", dir.File("there").c_str()), 0);
    const struct {
        const char* output;
        const char* stopsAt;
        int cause;
        const char* says;
    } cases[] = {
        {"plain.txt/out.csv", "plain.txt", CFileException::notAFolder, " is not a folder."},
        {"plain.txt/", "plain.txt", CFileException::notAFolder, " is not a folder."},
        {"loop", "loop", CFileException::tooManyLinks, " leads through too many levels of links."},
        {"loop/out.csv", "loop", CFileException::tooManyLinks,
         " leads through too many levels of links."},
        {"back/out.csv", "back", CFileException::tooManyLinks,
         " leads through too many levels of links."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        CReplaceFile file;
        CFileException e;
        EXPECT_FALSE(
            file.Open(dir.File(c.output).c_str(), CFile::modeCreate | CFile::modeWrite, &e));
        EXPECT_EQ(e.m_cause, c.cause);
        const std::string part = dir.File(c.stopsAt);
        EXPECT_EQ(e.m_strFileName, CString(part.c_str()));
        EXPECT_EQ(e.GetErrorMessage(), CString((part + c.says).c_str()));
    }
    std::ifstream plain(dir.File("plain.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(plain), {}), "plain");
}

} // namespace
