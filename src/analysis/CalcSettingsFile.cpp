/*
 * Saves, loads and lists calculation-settings files in one folder, one file per name. A save is
 * done in two calls: MakeSettingsPath checks the name and reserves it with an empty file, then
 * SaveSettingsFile writes the encoded record to that path through CReplaceFile. A load reads at
 * most the written version's size and parses it into a copy of the record, which is copied back
 * only when every check passes. Each failure shows a message through AfxMessageBox with a string
 * id.
 */
#include "analysis/CalcSettingsFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "formats/FileWriteMessage.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/StringTable.h"

namespace fs = std::filesystem;

namespace calcsetfile {

bool IsValidSettingsName(const CString& name) {
    const int n = name.GetLength();
    if (n == 0 || name == "." || name == "..")
        return false;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Control characters, DEL and both path separators are refused, so the name cannot leave
        // the folder or hold a line break.
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

CString JoinSettingsPath(const CString& folder, const CString& name) {
    CString path = folder;
    // A slash is added only when the folder is not empty and lacks one: "a" and "x" give "a/x", an
    // empty folder gives "x".
    if (path.GetLength() > 0 && path[path.GetLength() - 1] != '/')
        path += '/';
    path += name;
    return path;
}

int MakeSettingsPath(const CString& folder, CString& name) {
    std::error_code ec;
    const fs::path dir(folder.GetString());
    // A missing folder is created first; if it still is not a directory afterwards, no name can
    // help, hence 2 and not 1.
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec)) {
            AfxMessageBox(kIdsSaveFailed);
            return 2;
        }
    }
    if (!IsValidSettingsName(name)) {
        AfxMessageBox(kIdsNameInvalid);
        return 1;
    }
    const CString path = JoinSettingsPath(folder, name);
    // This early check only picks the message; the exclusive open below is what decides.
    if (fs::exists(fs::path(path.GetString()), ec)) {
        AfxMessageBox(kIdsNameExists);
        return 1;
    }
    // Reserve the name; an exclusive create also refuses a name taken in the meantime.
    const int fd = ::open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        // EEXIST means the name was taken since the check; any other open failure is reported as
        // an invalid name.
        AfxMessageBox(errno == EEXIST ? kIdsNameExists : kIdsNameInvalid);
        return 1;
    }
    ::close(fd);
    // On success the caller's name becomes the full path that SaveSettingsFile expects.
    name = path;
    return 0;
}

bool SaveSettingsFile(const CString& path, const CalcSettings& s) {
    const std::vector<std::uint8_t> image = EncodeFile(s);
    // The file takes its name only when it is whole; one that has to be written in place
    // is cut short by a failed write, which the message says.
    bool cut = false;
    {
        CReplaceFile f;
        // A failed Open skips the write and goes straight to the cleanup and message below.
        if (f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            try {
                f.Write(image.data(), static_cast<UINT>(image.size()));
                f.Close();
                return true;
            } catch (const CFileException&) {
                // Abort drops the partial write; IsTargetCut tells whether the target itself was
                // shortened, which adds a note to the message.
                f.Abort();
                cut = f.IsTargetCut();
            }
        }
    }
    // The empty file that reserved the name (MakeSettingsPath) is no settings.
    std::error_code ec;
    // Only a zero-size regular file is removed, so a file that already had content is never
    // deleted here.
    if (fs::is_regular_file(fs::path(path.GetString()), ec) && fs::file_size(fs::path(path.GetString()), ec) == 0)
        fs::remove(fs::path(path.GetString()), ec);
    CString text = LoadStringResource(kIdsSaveFailed);
    if (cut)
        text += CutShortText(path);
    AfxMessageBox(text);
    return false;
}

bool ParseSettingsImage(const std::uint8_t* p, std::size_t n, CalcSettings& s) {
    // The header is checked before its version is read, and the whole size for that version before
    // any block is read.
    if (n < static_cast<std::size_t>(kHeadSize))
        return false;
    std::uint32_t version = 0;
    if (!ReadHead(p, version) || version > kMaxVersion)
        return false;
    if (n < static_cast<std::size_t>(FileSize(version)))
        return false;
    CalcSettings next = s;
    // Blocks with size 0 in this version are skipped, so fields that version lacks keep the values
    // s already had.
    for (int b = 0; b < kBlockCount; ++b) {
        const Block block = static_cast<Block>(b);
        const int size = BlockSize(block, version);
        if (size > 0)
            ApplyBlockBytes(next, block, p + BlockOffset(block, version), static_cast<std::size_t>(size));
    }
    s = next;
    return true;
}

bool LoadSettingsFile(const CString& path, CalcSettings& s, bool quiet) {
    std::ifstream in(path.GetString(), std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) {
        // No version reads more than the written size; a longer file is read as far as that.
        bytes.resize(static_cast<std::size_t>(FileSize(kWrittenVersion)));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The buffer is cut to what was actually read, so a short file fails the size checks in
        // ParseSettingsImage.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // A file that cannot be opened gives an empty buffer and the same load-failure message as a
    // bad image.
    if (!in.is_open() || !ParseSettingsImage(bytes.data(), bytes.size(), s)) {
        if (!quiet)
            AfxMessageBox(kIdsLoadFailed);
        return false;
    }
    return true;
}

std::vector<CString> ListSettingsNames(const CString& folder) {
    std::vector<CString> names;
    std::error_code ec;
    // A directory error stops the listing and returns the names gathered so far, possibly none.
    for (fs::directory_iterator it(fs::path(folder.GetString()), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Temporary files of a save in progress (or of one an earlier version left) are not
        // settings.
        if (name == "." || name == ".." || IsReplaceTemporaryName(name.c_str()) ||
            (name.size() > 5 && name.compare(name.size() - 5, 5, ".tmp~") == 0))
            continue;
        names.emplace_back(name.c_str());
    }
    // Names are sorted by byte value, so upper case comes before lower case.
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return std::string(a.GetString()) < std::string(b.GetString()); });
    return names;
}

} // namespace calcsetfile
