#include "document/LmtrDoc.h"

#include <algorithm>
#include <sys/stat.h>

#include "common/AppServices.h"
#include "document/DocumentHost.h"
#include "document/DocumentWork.h"
#include "document/RowWriters.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

IMPLEMENT_DYNCREATE(CLmtrDoc, CDocument)

CLmtrDoc::CLmtrDoc() {
    // The records are large fixed blocks: on the heap, never on a caller's stack.
    for (auto& h : m_head)
        h = std::make_unique<CWaveHeadInfo>();
}

CLmtrDoc::~CLmtrDoc() {
    EndDocumentWork(this);
    for (int s = 0; s < kRecordSlots; ++s)
        UnmappingWaveFile(s);
}

BOOL CLmtrDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

CString CLmtrDoc::MakeSettingFilePath(const CString& wavePath) {
    // Only a '.' of the file name starts an extension, not one of a folder's name.
    const int slash = wavePath.ReverseFind('/');
    const int dot = wavePath.ReverseFind('.');
    if (dot <= slash)
        return wavePath + ".TPS";
    const CString ext = wavePath.Mid(dot + 1);
    const CString stem = wavePath.Left(dot);
    return ext.IsEmpty() ? stem + ".TPS" : stem + "_" + ext + ".TPS";
}

BOOL CLmtrDoc::OnOpenDocument(const char* path) {
    const int kind = CheckFile(path, true, false);
    if (kind == kTwoTimebaseFile) {
        const CString newPath = AskConvertedFileName(path);
        if (!newPath.IsEmpty() && ConvertTwoTimebaseFile(path, newPath) == 0)
            GetDocumentHost().PostOpenPendingFile(newPath);
        return FALSE;
    }
    if (kind != kWaveFile && kind != kRealMemWaveFile)
        return FALSE; // the classification has told the user why

    if (!MappingWaveFile(path, 0))
        return FALSE;
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    CWaveHeadInfo& head = *m_head[0];
    if (!head.m_bLoaded) {
        // Every refusal that the header layer has not told the user of itself is told here,
        // with the file's path.
        if (!head.m_bLoadErrorShown)
            AfxMessageBox(LoadStringResource(head.m_nLoadErrorId == 20101 ? 20101 : 20100) + "\n\n" + path, MB_OK);
        return FALSE;
    }
    if (!AttachSamples(0))
        return FALSE;

    const CString full(path);
    SetHeadPaths(full);

    m_strSettingPath = MakeSettingFilePath(full);
    m_bSettingLoaded = false;
    struct stat st {};
    if (GetDocumentHost().GetAutoLoadSetting() && ::stat(m_strSettingPath, &st) == 0 && S_ISREG(st.st_mode)) {
        // A settings file that fails the check or the read is ignored without a message.
        if (LoadSettingFile(m_strSettingPath, full, true))
            m_bSettingLoaded = true;
    }
    if (head.HasFlaggedChannel())
        AfxMessageBox(20123u, MB_OK);
    return TRUE;
}

void CLmtrDoc::SetHeadPaths(const CString& full) {
    CWaveHeadInfo& head = *m_head[0];
    const int slash = full.ReverseFind('/');
    head.m_strPathName = full;
    head.m_strFileName = slash >= 0 ? full.Mid(slash + 1) : full;
    head.m_nFileSize = static_cast<DWORD>(std::min<std::uint64_t>(m_slot[0].map.GetSize(), 0xFFFFFFFFu));
}

bool CLmtrDoc::OpenForConversion(const char* path) {
    if (!MappingWaveFile(path, 0, false))
        return false;
    CWaveHeadInfo& head = *m_head[0];
    CFile file;
    bool read = file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    if (read) {
        try {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            head.Serialize(ar);
            ar.Close();
            file.Close();
        } catch (const CFileException&) {
            file.Abort();
            read = false;
        } catch (const CArchiveException&) {
            file.Abort();
            read = false;
        }
    }
    if (!read || !head.m_bLoaded || !AttachSamples(0, false)) {
        UnmappingWaveFile(0);
        return false;
    }
    SetHeadPaths(path);
    SetPathName(path);
    m_strSettingPath.Empty(); // never written back by a close
    m_bSettingLoaded = false;
    return true;
}

void CLmtrDoc::OnCloseDocument() {
    // The workers go before the mapping and the header they read.
    EndDocumentWork(this);
    UnmappingWaveFile(0);
    IDocumentHost& host = GetDocumentHost();
    if (!host.IsShiftKeyDown() && host.GetAutoSaveSetting() && !m_strSettingPath.IsEmpty())
        SaveSettingFile(GetSettingFilePath());
    host.OnDocumentClosing(this);
    CDocument::OnCloseDocument();
}

void CLmtrDoc::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        // Only the header is read: the samples stay in the mapping.
        m_head[0]->Serialize(ar);
        return;
    }
    m_separator = GetAppServices().GetCsvSeparator();
    const int r = ValidSlot(m_curRecord) ? m_curRecord : 0;
    CWaveHeadInfo& head = *m_head[r];
    const RowWriterKind kind = RowWriterKindOf(head.m_nDataFormat, head.m_bRealMem != 0);
    if (kind == RowWriterKind::None)
        return; // no rows for this code, and no header lines either
    head.Serialize(ar);
    if (RowWriter writer = GetRowWriter(kind)) {
        // The block-file writer finds its data through the file's chunk directory.
        const BYTE* data = kind == RowWriterKind::Format9 ? GetMapView(0) : GetDataBase(r);
        writer(*this, ar, head, data);
    }
}

bool CLmtrDoc::LoadSettingFile(const CString& settingPath, const CString& wavePath, bool check) {
    (void)wavePath;
    CWaveHeadInfo& head = *m_head[0];
    if (check && !head.CheckWaveSettingFile(settingPath))
        return false;
    return head.ReadWaveSettingFile(settingPath, false);
}

bool CLmtrDoc::SaveSettingFile(const CString& settingPath) {
    return m_head[0]->WriteWaveSettingFile(settingPath, false);
}
