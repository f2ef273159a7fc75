// Classification of a waveform file from its first 512 bytes: what kind of file it is,
// or why it is refused; the recording-function texts; the timebase count of a chunked
// file.
#include "document/LmtrDoc.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "common/ByteOrder.h"
#include "formats/LwbbChunks.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
// Every field offset read below, up to the 12-byte field at 492, lies inside this first block.
constexpr int kFirstBlock = 512;

// notRegular is kept apart from cannotOpen because CheckFile answers it with message 20101 and the
// path rather than 20100.
enum class ReadResult { ok, cannotOpen, readError, notRegular };

// The first block; bytes past a short file's end read as zeros (which refuses most such
// files by their identifier).
ReadResult ReadFirstBlock(const CString& path, BYTE (&block)[kFirstBlock]) {
    // Zeroing first means a short file compares its missing bytes as zeros, and the later exact
    // field checks refuse most such files.
    std::memset(block, 0, sizeof block);
    // Only a regular file can be a recording: a folder, a device or a FIFO is refused before
    // it is opened (a FIFO would hold the open until someone writes to it).
    struct stat st;
    // When stat itself fails, the check is skipped and the open below reports the failure instead.
    if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode))
        return ReadResult::notRegular;
    CFile file;
    CFileException error;
    // A failed open is still mapped to notRegular when the OS error shows a device or a folder.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error))
        // The file opens without waiting and must still be regular then (it may have been
        // swapped since it was looked at).
        return error.m_lOsError == ENODEV || error.m_lOsError == EISDIR ? ReadResult::notRegular
                                                                         : ReadResult::cannotOpen;
    try {
        UINT done = 0;
        // Read may return fewer bytes than asked, so the loop continues until 512 bytes arrive or
        // Read returns 0 at the file's end.
        while (done < kFirstBlock) {
            const UINT got = file.Read(block + done, kFirstBlock - done);
            if (got == 0)
                break;
            done += got;
        }
        file.Close();
    } catch (const CFileException&) {
        // Abort closes the file without throwing a second time inside the handler.
        file.Abort();
        return ReadResult::readError;
    }
    return ReadResult::ok;
}

// Text of a 12-byte field at a byte offset, up to its first NUL.
std::string_view Field(const BYTE* b, int offset, int length = 12) {
    const char* p = reinterpret_cast<const char*>(b + offset);
    const void* nul = std::memchr(p, 0, static_cast<size_t>(length));
    // With no NUL inside the field, all `length` bytes are taken, so a model filling its 12 bytes
    // still compares in full.
    return std::string_view(p, nul ? static_cast<const char*>(nul) - p : length);
}
bool StartsWith(const BYTE* b, int offset, std::string_view literal) {
    // Only the literal's own bytes are compared, so this is a prefix test; Is below is an exact
    // test.
    return std::memcmp(b + offset, literal.data(), literal.size()) == 0;
}
bool Is(std::string_view a, std::string_view b) { return a.compare(b) == 0; }
bool OneOf(std::string_view v, std::initializer_list<std::string_view> list) {
    for (std::string_view s : list)
        if (Is(v, s))
            return true;
    return false;
}

void Say(bool show, UINT id) {
    if (show)
        AfxMessageBox(id, MB_OK);
}
// Nothing is built or shown unless `show` is set.
void SayWith(bool show, UINT id, std::string_view detail) {
    if (!show)
        return;
    CString text = LoadStringResource(id);
    // The detail replaces every "%s" in the text; a text without one gets a non-empty detail after
    // a blank line instead.
    if (text.Find("%s") >= 0)
        text.Replace("%s", std::string(detail).c_str());
    else if (!detail.empty())
        text += "\n\n" + CString(detail);
    AfxMessageBox(text, MB_OK);
}

int ClassifyBlockFamily(const CString& path, const BYTE* b, bool show, bool quiet) {
    const std::string_view model = Field(b, 24);
    const std::string_view function = Field(b, 48);
    // "5541" is not in the list, so that model passes only when the 12-byte field at 180 reads
    // exactly "QJ5541".
    const bool is5541 = Is(model, "5541") && Is(Field(b, 180), "QJ5541");
    if (!is5541 &&
        !OneOf(model, {"5626", "5422", "5575", "5575-01", "5269", "5014", "5133", "5626T", "5167",
                       "5813", "5847", "5813-50", "5847-50", "5881", "5762", "QJ5541", "QJ5184",
                       "QJ5235", "QJ5983", "5915", "QJ5915", "QJ4929", "QJ4929-01", "QJ5184T",
                       "5779"})) {
        SayWith(show, 20102, model);
        return kWaveRefused;
    }
    bool functionOk = OneOf(function, {"MEM", "MEM_RMS", "REC", "RMS", "RMS_REC", "POW"});
    // These functions replace the general result: for example "XYC" is accepted only for the
    // models listed here, whatever the general list says.
    if (Is(function, "XYC"))
        functionOk = OneOf(model, {"5762", "QJ5184", "QJ5235", "5541", "QJ5541"});
    else if (Is(function, "MEM&FFT"))
        functionOk = OneOf(model, {"5915", "QJ5915"});
    else if (Is(function, "HISPEED") || Is(function, "REALTIME"))
        functionOk = Is(model, "QJ5983");
    if (!functionOk) {
        SayWith(show, 20103, function);
        return kWaveRefused;
    }
    // The "REAL_MEM" marker is tested before the field at 72 and the timebase checks, so such a
    // file skips both.
    if (Is(Field(b, 492), "REAL_MEM"))
        return kRealMemWaveFile;
    // atoll gives 0 for text that is not a number as well as for "0", so both cases are refused.
    if (std::atoll(std::string(Field(b, 72)).c_str()) == 0) {
        Say(show, 20122);
        return kWaveRefused;
    }
    // Only these four models go on to the two checks below; every other accepted model is a plain
    // wave file here.
    if (!OneOf(model, {"5813", "5847", "5813-50", "5847-50"}))
        return kWaveFile;
    if (Is(Field(b, 108, 8), "58130001")) {
        Say(show, 20121);
        return kWaveRefused;
    }
    // A count of 0 comes only from a failed open; with `quiet` the message for a count of 2 is
    // dropped, but the kind is still returned.
    switch (CLmtrDoc::GetTimebaseCount(path)) {
    case 0:
        Say(show, 20100);
        return kWaveRefused;
    case 2:
        if (!quiet)
            Say(show, 20124);
        return kTwoTimebaseFile;
    default:
        return kWaveFile;
    }
}

int ClassifyIndexFile(const CString& path, const BYTE* b, bool show) {
    // The identifier is compared exactly over its 11 bytes, so "HIRM" does not match "HIRMM" and
    // the order of the tests below matters only where one check is narrower than another.
    const std::string_view id = Field(b, 0, 11);
    const std::string_view model = Field(b, 24);
    const std::string_view function = Field(b, 48);
    // The model is tested before the function, so a file with both wrong shows only the model's
    // message.
    auto check = [&](bool modelOk, bool functionOk, int kind) {
        if (!modelOk) {
            SayWith(show, 20102, model);
            return int{kWaveRefused};
        }
        if (!functionOk) {
            SayWith(show, 20103, function);
            return int{kWaveRefused};
        }
        return kind;
    };
    // The "REAL_IDX" marker must be tested before the plain "HIRM" case, which would otherwise
    // take these files.
    if (Is(id, "HIRM") && Is(Field(b, 492), "REAL_IDX"))
        return check(OneOf(model, {"5626", "5626T", "5422"}), Is(function, "R_M"), kRealIdxIndexFile);
    if (Is(id, "HIRM"))
        return check(OneOf(model, {"5626", "5626T", "5575", "5575-01", "5779", "5813", "5847", "5813-50",
                                   "5847-50", "5422"}),
                     Is(function, "R_M"), kRealTimeIndexFile);
    if (Is(id, "HIS") || Is(id, "HIM"))
        return check(OneOf(model, {"5626", "5422", "5575", "5575-01", "5269", "5133", "5626T", "5779",
                                   "5813", "5847", "5813-50", "5847-50", "5762", "QJ5184", "QJ5235", "5014"}),
                     Is(function, "MEM"), kMemoryIndexFile);
    if (Is(id, "HIRMM") || Is(id, "HIRMMS"))
        return check(OneOf(model, {"5269", "5014"}), Is(function, "RMS"), kRmsIndexFile);
    // Any function text is accepted for this identifier.
    if (Is(id, "HI"))
        return check(OneOf(model, {"5813", "5847", "5813-50", "5847-50", "5762", "QJ5184", "QJ5235"}), true,
                     kNewIndexFile);
    SayWith(show, 20101, path.GetString());
    return kWaveRefused;
}
} // namespace

int CLmtrDoc::CheckFile(const CString& path, bool show, bool quiet) {
    BYTE b[kFirstBlock];
    switch (ReadFirstBlock(path, b)) {
    case ReadResult::cannotOpen:
        if (show)
            AfxMessageBox(LoadStringResource(20100) + "\n\n" + path, MB_OK);
        return kWaveRefused;
    case ReadResult::readError:
        // Unlike the other failures, this message ignores `show`.
        AfxMessageBox(20104u, MB_OK); // always shown
        return kWaveRefused;
    case ReadResult::notRegular:
        SayWith(show, 20101, path.GetString());
        return kWaveRefused;
    case ReadResult::ok:
        break;
    }
    // The classification is chosen by the leading signature; any block matching none of them is
    // refused at the end.
    if (StartsWith(b, 0, "HW"))
        return ClassifyBlockFamily(path, b, show, quiet);
    if (StartsWith(b, 0, "TAVRO5286")) {
        // The messages in this family carry no detail, because SayWith appends nothing for an
        // empty string.
        if (!StartsWith(b, 20, "WAVE")) {
            SayWith(show, 20102, "");
            return kWaveRefused;
        }
        if (!StartsWith(b, 17, "MEM") && !StartsWith(b, 17, "REC") && !StartsWith(b, 17, "RMS")) {
            SayWith(show, 20103, "");
            return kWaveRefused;
        }
        return kWaveFile;
    }
    if (StartsWith(b, 0, "HI"))
        return ClassifyIndexFile(path, b, show);
    // The same message as for an unknown file is shown, yet the kind returned is a sibling kind,
    // not kWaveRefused.
    if (StartsWith(b, 0, "TLW")) {
        SayWith(show, 20101, path.GetString());
        return kSiblingWaveFile;
    }
    if (StartsWith(b, 0, "TLS")) {
        SayWith(show, 20101, path.GetString());
        return kSiblingSettingFile;
    }
    // The four bytes include the NUL, so a longer identifier that begins with "TPW" does not
    // match.
    if (std::memcmp(b, "TPW\0", 4) == 0) {
        // Read whole: a number past int is no version 1, whatever its low bits.
        if (std::strtoll(std::string(Field(b, 12)).c_str(), nullptr, 10) == 1)
            return kWaveFile;
        SayWith(show, 20101, path.GetString());
        return kWaveRefused;
    }
    SayWith(show, 20101, path.GetString());
    return kWaveRefused;
}

CString CLmtrDoc::GetFileFunctionKind(const CString& path, CString* subFunction) {
    BYTE b[kFirstBlock];
    // An empty result means the block could not be read or the file belongs to neither family
    // known here.
    if (ReadFirstBlock(path, b) != ReadResult::ok)
        return CString();
    if (StartsWith(b, 0, "HW")) {
        if (subFunction)
            *subFunction = CString(Field(b, 180));
        return CString(Field(b, 48));
    }
    // The sub-function is cleared for every other family, so a caller never sees a stale value.
    if (subFunction)
        subFunction->Empty();
    if (StartsWith(b, 0, "TAVRO5286"))
        return CString(Field(b, 17, 3));
    return CString();
}

int CLmtrDoc::GetTimebaseCount(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return 0;
    int counters[4] = {};
    try {
        const std::uint64_t length = file.GetLength();
        auto readAt = [&](std::uint64_t pos, BYTE* out, UINT n) {
            // pos is tested against length first, so length - pos cannot wrap around before the
            // size test.
            if (pos > length || length - pos < n)
                return false;
            file.Seek(static_cast<LONGLONG>(pos), CFile::begin);
            return file.Read(out, n) == n;
        };
        BYTE page[512];
        if (readAt(512, page, sizeof page)) {
            const BYTE* pages[4] = {page, nullptr, nullptr, nullptr};
            // The directory on the page at 512 is walked up to 20 entries, stopping at the first
            // one that does not parse.
            for (int e = 0; e < 20; ++e) {
                char name[9];
                int index = 0, subIndex = 0, number = 0;
                std::uint32_t offset = 0;
                if (!ParseSectionDirectory(pages, e, name, sizeof name, index, subIndex, number, offset))
                    break;
                if (std::strcmp(name, "LWBBWDAT") != 0)
                    continue;
                BYTE head[32];
                // A section whose 32-byte head cannot be read is skipped and does not end the
                // scan.
                if (!readAt(offset, head, sizeof head))
                    continue;
                for (int k = 0; k < 4; ++k) {
                    std::uint64_t sub = static_cast<std::uint64_t>(offset) + 32;
                    // Each counter looks at no more than five sub-heads per section and stops
                    // growing once it reaches 2.
                    for (int n = 0; n < 5 && counters[k] < 2; ++n) {
                        BYTE sh[32];
                        if (!readAt(sub, sh, sizeof sh))
                            break;
                        // Each counter matches one pair of byte 8 and byte 9: for k = 3 that is
                        // byte 8 == 1 and byte 9 == 'b', and for k = 0 both bytes are 0.
                        if (sh[8] == (k & 1) && sh[9] == (k >= 2 ? 'b' : 0))
                            ++counters[k];
                        // The little-endian length at offset 12 moves the scan to the next
                        // sub-head.
                        const std::uint32_t len = GetLE32(sh + 12);
                        if (len == 0)
                            break; // a zero length would find the same head again
                        sub += len;
                    }
                }
            }
        }
        file.Close();
    } catch (const CFileException&) {
        // A read failure keeps the counts made so far, so the result still reflects them.
        file.Abort();
    }
    // A file with no readable directory page, or with no matching section, counts as one timebase.
    for (int c : counters)
        if (c >= 2)
            return 2;
    return 1;
}
