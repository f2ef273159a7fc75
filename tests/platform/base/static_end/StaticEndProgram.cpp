// A program whose last static object still works as it is destroyed, as the application
// object does at the end of a run that exit() cut short (a lost display): it closes its
// file's mapping (the guard table), looks up a text (the string table) and writes and reads
// a setting (the profile store). Those tables are first used after the object was made, so
// they would end before it: each must outlive every static object. The program exits 0 when
// they do; a table that ended shows as a crash, a heap report or exit code 3.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/CString.h"
#include "platform/base/MappedFile.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"

namespace {
// A text of the string table, and a path long enough to live on the heap.
constexpr UINT kText = 20100; // "Failed to open the file."
constexpr const char* kSection = "Static end";

struct LastWords {
    CMappedFile file;
    ~LastWords() {
        file.Close();
        const CString text = LoadStringResource(kText);
        WriteProfileInt(kSection, "TextLength", text.GetLength());
        if (text.IsEmpty() || static_cast<int>(GetProfileInt(kSection, "TextLength", 0)) != text.GetLength())
            ::_exit(3);
    }
};
// Made at static initialisation, before main first asks for any of the tables.
LastWords g_last;
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                      "a folder name long enough to be kept on the heap";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "mapped.bin").string();
    std::ofstream(path, std::ios::binary) << "0123456789abcdef";
    if (!g_last.file.Open(path.c_str()))
        return 2;
    if (LoadStringResource(kText).IsEmpty())
        return 2;
    WriteProfileInt(kSection, "Started", 1);
    // exit() as the display's end calls it: every static object is destroyed.
    std::exit(0);
}
