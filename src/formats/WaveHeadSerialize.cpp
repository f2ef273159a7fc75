// CWaveHeadInfo::Serialize: the document's way in. Load mode reads the header through
// the archive (the chunked family's directory walk seeks the archive's file); store
// mode writes the header lines of a text export.
#include <algorithm>
#include <exception>

#include "common/AppServices.h"
#include "formats/HeaderSource.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"

namespace {
// Reads through the archive's buffer until the first seek, then from its file.
class CArchiveHeaderSource : public CHeaderSource {
public:
    explicit CArchiveHeaderSource(CArchive& ar) : m_ar(ar) {}
    std::size_t Read(void* buf, std::size_t n) override {
        std::size_t done = 0;
        while (done < n) {
            const UINT chunk = static_cast<UINT>(std::min<std::size_t>(n - done, 1u << 30));
            const UINT got = m_direct ? m_ar.GetFile()->Read(static_cast<char*>(buf) + done, chunk)
                                      : m_ar.Read(static_cast<char*>(buf) + done, chunk);
            done += got;
            if (got < chunk) break;
        }
        return done;
    }
    bool Seek(std::uint64_t pos) override {
        CFile* f = m_ar.GetFile();
        if (!f || pos > f->GetLength()) return false;
        if (!m_direct) {
            m_ar.Flush();
            m_direct = true;
        }
        f->Seek(static_cast<LONGLONG>(pos), CFile::begin);
        return true;
    }
    std::uint64_t GetPosition() const override {
        return m_ar.GetFile() ? m_ar.GetFile()->GetPosition() : 0;
    }
    std::uint64_t GetLength() const override { return m_ar.GetFile() ? m_ar.GetFile()->GetLength() : 0; }
    CString GetPath() const override { return m_ar.GetFile() ? m_ar.GetFile()->GetFilePath() : CString(); }

private:
    CArchive& m_ar;
    bool m_direct = false;
};
} // namespace

bool CWaveHeadInfo::LoadFileHeader(CArchive& ar) {
    CArchiveHeaderSource src(ar);
    return LoadFileHeaderFrom(src);
}

void CWaveHeadInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_cSeparator = GetAppServices().GetCsvSeparator();
        switch (m_nDataFormat) {
        case 0: case 1: case 2: case 8: case 9: case 11: case 13: case 14: case 15:
            WriteTextHeader(ar);
            break;
        default:
            break;
        }
        return;
    }
    CArchiveHeaderSource src(ar);
    try {
        LoadWaveHeader(*this, src);
    } catch (const std::exception&) {
        // A file that cannot be read is refused like a truncated one.
        m_bLoaded = 0;
        m_nLoadErrorId = kIdsFileOpenFailed;
    }
}

namespace {
TextHeaderWriter g_textHeaderWriter = nullptr;
} // namespace

TextHeaderWriter SetTextHeaderWriter(TextHeaderWriter writer) {
    TextHeaderWriter previous = g_textHeaderWriter;
    g_textHeaderWriter = writer;
    return previous;
}

// The header lines of a text export belong to the export writers (installed above).
void CWaveHeadInfo::WriteTextHeader(CArchive& ar) {
    if (g_textHeaderWriter)
        g_textHeaderWriter(*this, ar);
}
