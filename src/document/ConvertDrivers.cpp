#include "document/ConvertDrivers.h"

#include <exception>
#include <iterator>
#include <memory>
#include <string>

#include "common/AppServices.h"
#include "document/BinaryExtract.h"
#include "document/ComtradeExport.h"
#include "document/ConvertProgress.h"
#include "document/CsvRowWriters.h"
#include "document/GpsExport.h"
#include "document/LmtrDoc.h"
#include "document/OutputBuffer.h"
#include "document/SameFile.h"
#include "document/RowWriters.h"
#include "document/TextExportHeader.h"
#include "formats/FileWriteMessage.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsOpenFailed = 20100;    // "Failed to open the file."
constexpr UINT kIdsSaveFailed = 20120;    // "Failed to save."
constexpr UINT kIdsNoGpsData = 20146;     // "No GPS data."
constexpr UINT kIdsCannotConvert = 20160; // "This file cannot be converted to the chosen file type."
constexpr UINT kIdsTwoTimebase = 20124;   // "This file is the 2 timebase waveform file. ..."
constexpr UINT kIdsSameFile = 20125;      // "Cannot specify a file name to be the same as the former file."
constexpr UINT kIdsShortRecording = 20161; // "The file holds only %1 of the %2 samples ..."

// The path with the part after its last '.' (of the file name) replaced by ext.
CString ChangeExtension(const CString& path, const char* ext) {
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    return (dot > slash ? path.Left(dot) : path) + "." + ext;
}

void ShowPathMessage(UINT id, const CString& path) {
    AfxMessageBox(LoadStringResource(id) + "\n\n" + path, MB_OK | MB_ICONERROR);
}

void Refuse(UINT id, bool showErrors) {
    if (showErrors)
        AfxMessageBox(id, MB_OK | MB_ICONERROR);
}

// A recording that changed on disk since it was opened is not converted: its bytes are no
// longer the ones its header describes. Asked before anything is created, and again once
// the rows are written (a cut that a read of the rows ran into).
bool SourceChanged(CLmtrDoc& doc, bool showErrors) {
    if (!doc.SeeFileChanged())
        return false;
    if (showErrors)
        doc.RefuseIfFileChanged();
    return true;
}

// A recording whose header announced more samples than its file holds was opened with the
// samples it holds; the conversion wrote those and says how many.
void TellShortRecording(const CLmtrDoc& doc, UINT record, bool showErrors) {
    const CWaveHeadInfo& h = doc.GetHead(static_cast<int>(record));
    const std::int64_t announced = doc.GetAnnouncedSampleCount(static_cast<int>(record));
    if (!showErrors || announced <= h.m_nSampleCount)
        return;
    const std::string held = std::to_string(h.m_nSampleCount);
    AfxMessageBox(FormatStringResource(kIdsShortRecording, held.c_str(), std::to_string(announced).c_str()),
                  MB_OK | MB_ICONINFORMATION);
}

// The end of a driver whose outputs are written but not yet in place: an output of a
// recording that changed on disk while it was read is dropped before the user is told, and
// the files of those names stay as they were (one written in place holds what was written).
bool SourceStillAsRead(CLmtrDoc& doc, bool showErrors, CReplaceFile& output, CReplaceFile* other = nullptr) {
    if (!doc.SeeFileChanged())
        return true;
    output.Abort();
    if (other)
        other->Abort();
    if (showErrors)
        doc.RefuseIfFileChanged();
    return false;
}

CWaveHeadInfo& HeadOf(CLmtrDoc& doc, UINT record, CWaveHeadInfo* head) {
    return head ? *head : doc.GetHead(static_cast<int>(record));
}

// An output that is the recording being read (by file identity) is refused before
// anything is opened for writing.
bool IsSourceOf(const CString& path, const CString& source, bool showErrors) {
    if (!IsSameFile(path, source))
        return false;
    Refuse(kIdsSameFile, showErrors);
    return true;
}

// An incomplete output is dropped: its temporary goes, and a target that was replaced (not
// written in place) stays as it was.
void RemoveOutput(CReplaceFile& f) { f.Abort(); }

// Drops a failed output, and the other one of a pair, before the user reads `text` (when
// asked): a temporary that filled the disk is gone by then. A target that was written in
// place and cut is named after the failure's own sentences, as it is now cut short.
void DropOutput(CReplaceFile& failed, CString text, bool showErrors, CReplaceFile* other = nullptr) {
    RemoveOutput(failed);
    if (other)
        RemoveOutput(*other);
    for (const CReplaceFile* f : {&failed, other})
        if (f && f->IsTargetCut())
            text += CutShortText(f->GetFilePath());
    if (showErrors && !text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// Every output is written beside its target under a temporary name and takes the name only
// when it is whole (CReplaceFile): a failure, a Cancel that keeps nothing, or an end of the
// run in the middle leaves the earlier file of that name as it was. A target that cannot be
// replaced so (a folder without create rights, another user's file, a file with further
// links) is written in place: it is cut once its new bytes start, and a failure after that
// leaves it cut short. `opened`, an output of the same conversion opened before, is dropped
// when this one cannot be opened.
bool OpenOutput(CReplaceFile& f, const CString& path, const CString& source, bool showErrors,
                CReplaceFile* opened = nullptr) {
    if (IsSameFile(path, source)) {
        DropOutput(f, LoadStringResource(kIdsSameFile), showErrors, opened);
        return false;
    }
    CFileException error;
    if (f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
        return true;
    // The cause where the user can act on it (a read-only file, a folder that refuses new
    // files, a protected link or file), else the plain open failure.
    DropOutput(f, OutputOpenFailedText(path, error), showErrors, opened);
    return false;
}

// Puts a finished output in its place; a failure to write the last bytes is a file error too.
bool CloseOutput(CReplaceFile& f, bool showErrors) {
    try {
        f.Close();
        return true;
    } catch (const CFileException& e) {
        DropOutput(f, ConvertFileErrorText(e), showErrors);
        return false;
    }
}

// Puts two finished outputs in place together; when either cannot take its name, both files
// of those names stay as they were (but for one written in place).
bool CloseOutputs(CReplaceFile& first, CReplaceFile& second, bool showErrors) {
    try {
        CReplaceFile::CloseTogether(first, second);
        return true;
    } catch (const CFileException& e) {
        DropOutput(first, ConvertFileErrorText(e), showErrors, &second);
        return false;
    }
}

// A code-9 record whose samples cannot be found (no data chunk or no record layout).
bool HasBlockData(const CLmtrDoc& doc, const CWaveHeadInfo& h) {
    if (h.m_nDataFormat != 9)
        return true;
    const CSampleReader& r = doc.GetReader(0);
    if (h.m_nLwbbDataPos <= 0 || !r.GetData())
        return false;
    for (int g = 0; g < 4; ++g)
        if (r.GetRecordSize(g) != 0)
            return true;
    return false;
}

// Runs `write` on a buffered output `f` open at `path`; drops it (and `other`, the other
// output of a pair) on any failure. The output is left open for the caller to put in place.
template <typename Write>
bool WriteOpenedOutput(CLmtrDoc& doc, CReplaceFile& f, const CString& path, bool showErrors, Write write,
                       CReplaceFile* other = nullptr) {
    doc.m_bConvertFailed = 0;
    doc.m_bConvertCancelled = 0;
    bool ok = false;
    CString failure;
    try {
        CConvertProgressScope scope;
        GetConvertProgress().SetStatus(doc.ConvertMessageText(path));
        COutputBuffer out(&f, '.');
        ok = write(out);
        // A confirmed Cancel keeps the rows written; an end of the work without asking
        // (the writer answers false, not cancelled) keeps nothing.
        if (ok || doc.m_bConvertCancelled) {
            out.Flush();
            ok = true;
        }
    } catch (const CFileException& e) {
        failure = ConvertFileErrorText(e);
        ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        doc.m_bConvertFailed = 1;
        DropOutput(f, failure, showErrors, other);
        return false;
    }
    return true;
}

// Writes one output and puts it in place once the recording is known to be as it was read.
template <typename Write>
bool WriteSingleOutput(CLmtrDoc& doc, UINT record, const CString& path, bool showErrors, Write write) {
    CReplaceFile f;
    if (!OpenOutput(f, path, doc.GetWavePath(static_cast<int>(record)), showErrors) ||
        !WriteOpenedOutput(doc, f, path, showErrors, write))
        return false;
    if (!SourceStillAsRead(doc, showErrors, f) || !CloseOutput(f, showErrors))
        return false;
    TellShortRecording(doc, record, showErrors);
    return true;
}
} // namespace

namespace {
constexpr RowWriterKind kRowKinds[] = {RowWriterKind::Format1, RowWriterKind::RealTime5575, RowWriterKind::Format2,
                                       RowWriterKind::Format8, RowWriterKind::Format9, RowWriterKind::Format11,
                                       RowWriterKind::Format13, RowWriterKind::Format14, RowWriterKind::Format15};

// The writers of this module in the document's store path for one conversion; what was
// installed before comes back afterwards.
class CWritersScope {
public:
    CWritersScope() {
        m_header = SetTextHeaderWriter(&WriteTextHeaderLines);
        for (int k = 0; k < static_cast<int>(std::size(kRowKinds)); ++k)
            m_rows[k] = SetRowWriter(kRowKinds[k], &SerializeStoreRows);
    }
    ~CWritersScope() {
        SetTextHeaderWriter(m_header);
        for (int k = 0; k < static_cast<int>(std::size(kRowKinds)); ++k)
            SetRowWriter(kRowKinds[k], m_rows[k]);
    }
    CWritersScope(const CWritersScope&) = delete;
    CWritersScope& operator=(const CWritersScope&) = delete;

private:
    TextHeaderWriter m_header = nullptr;
    RowWriter m_rows[std::size(kRowKinds)] = {};
};
} // namespace

void RegisterConvertWriters() {
    SetTextHeaderWriter(&WriteTextHeaderLines);
    for (RowWriterKind k : kRowKinds)
        SetRowWriter(k, &SerializeStoreRows);
}

void ApplyConvertRequest(CLmtrDoc& doc, CWaveHeadInfo& h, const ConvertOptions& o, bool withChannels,
                         bool withPulses) {
    if (withChannels) {
        for (int i = 0; i < ConvertOptions::kAnalogEntries; ++i)
            h.m_AnalogCh[i].m_bUsed2 = o.Analog(i).checked ? 1 : 0;
        for (int e = 0; e < ConvertOptions::kLogicEntries; ++e)
            h.m_LogicCh[e / 4].m_Bits[e % 4].m_bUsed = o.Logic(e).checked ? 1 : 0;
        if (withPulses)
            for (int p = 0; p < ConvertOptions::kPulseEntries; ++p)
                h.m_PulseCh[p].m_bUsed2 = o.Pulse(p).checked ? 1 : 0;
    }
    doc.m_convertCount = o.fileCount > 0 ? static_cast<DWORD>(o.fileCount) : 0;
    doc.m_convertIndex = o.fileIndex;
    CsvRequest req;
    req.wholeRecord = o.start < 0 || o.end < 0;
    req.first = req.wholeRecord ? 0 : static_cast<std::uint64_t>(o.start);
    req.last = req.wholeRecord ? 0 : static_cast<std::uint64_t>(o.end);
    req.thinOut = o.thinOut > 0 ? static_cast<std::uint32_t>(o.thinOut) : 1;
    req.thinOutMethod = o.thinOutMethod;
    req.timeNotation = o.timeNotation;
    SetCsvRequest(h, req);
}

bool DoCsvConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record, CWaveHeadInfo* head, bool showErrors) {
    CWritersScope writers;
    if (SourceChanged(doc, showErrors))
        return false;
    CWaveHeadInfo& h = HeadOf(doc, record, head);
    if (RowWriterKindOf(h.m_nDataFormat, h.m_bRealMem != 0) == RowWriterKind::None || !HasBlockData(doc, h)) {
        Refuse(kIdsCannotConvert, showErrors);
        return false;
    }
    ApplyConvertRequest(doc, h, opts, true, true);
    CReplaceFile f;
    const CString& path = opts.outputPath;
    if (!OpenOutput(f, path, doc.GetWavePath(static_cast<int>(record)), showErrors))
        return false;
    doc.m_bConvertFailed = 0;
    bool ok = true;
    CString failure;
    {
        CConvertProgressScope scope;
        try {
            CArchive ar(&f, CArchive::store, 4096);
            doc.Serialize(ar);
            if (doc.m_bConvertFailed)
                ar.Abort();
            else
                ar.Close();
        } catch (const CFileException& e) {
            failure = ConvertFileErrorText(e);
            ok = false;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok || doc.m_bConvertFailed) {
        doc.m_bConvertFailed = 1;
        DropOutput(f, failure, showErrors);
        return false;
    }
    if (!SourceStillAsRead(doc, showErrors, f) || !CloseOutput(f, showErrors))
        return false;
    TellShortRecording(doc, record, showErrors);
    return true;
}

bool DoComtradeConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record, CWaveHeadInfo* head,
                       bool showErrors) {
    if (SourceChanged(doc, showErrors))
        return false;
    CWaveHeadInfo& h = HeadOf(doc, record, head);
    if (RowWriterKindOf(h.m_nDataFormat, h.m_bRealMem != 0) == RowWriterKind::None || !HasBlockData(doc, h)) {
        Refuse(kIdsCannotConvert, showErrors);
        return false;
    }
    ApplyConvertRequest(doc, h, opts, true, false);
    ComtradeLayout layout = BuildComtradeLayout(h);
    const CString cfgPath = opts.outputPath;
    const CString datPath = ChangeExtension(cfgPath, "dat");
    const CString source = doc.GetWavePath(static_cast<int>(record));
    // Neither file may be the source: both are checked before either is created.
    if (IsSourceOf(datPath, source, showErrors))
        return false;
    // Both are open before either is cut (a file written in place is cut at its first
    // write): a data file that cannot be opened leaves an earlier configuration as it was.
    CReplaceFile cfg, dat;
    if (!OpenOutput(cfg, cfgPath, source, showErrors) || !OpenOutput(dat, datPath, source, showErrors, &cfg))
        return false;
    // A configuration written in place keeps its earlier bytes until the data file has its
    // name: a new one never stands beside an earlier data file.
    cfg.HoldUntilClose();
    // The data first: the configuration then declares the rows that were written.
    const bool dataOk = WriteOpenedOutput(
        doc, dat, datPath, showErrors, [&](COutputBuffer& out) { return WriteComtradeData(doc, h, layout, out); },
        &cfg);
    if (!dataOk)
        return false;
    try {
        COutputBuffer out(&cfg, '.');
        WriteComtradeConfig(doc, h, layout, out);
        out.Flush();
    } catch (const CFileException& e) {
        DropOutput(cfg, ConvertFileErrorText(e), showErrors, &dat);
        return false;
    }
    // The two take their names together: a configuration never stands beside a data file
    // whose rows it does not declare.
    if (!SourceStillAsRead(doc, showErrors, dat, &cfg) || !CloseOutputs(dat, cfg, showErrors))
        return false;
    TellShortRecording(doc, record, showErrors);
    return true;
}

bool DoExtractBinaryFile(CLmtrDoc& doc, const ConvertOptions& opts, UINT record, CWaveHeadInfo* head,
                         bool showErrors) {
    if (SourceChanged(doc, showErrors))
        return false;
    CWaveHeadInfo& h = HeadOf(doc, record, head);
    if (!CanExtractBinary(h)) {
        Refuse(kIdsCannotConvert, showErrors);
        return false;
    }
    ApplyConvertRequest(doc, h, opts, false, false);
    std::uint64_t first = 0, last = 0;
    if (!ResolveCsvRange(h, GetCsvRequest(h), first, last)) {
        Refuse(kIdsCannotConvert, showErrors);
        return false;
    }
    const CString source = doc.GetWavePath(static_cast<int>(record));
    const CString& path = opts.outputPath;
    {
        CFile probe;
        CFileException error;
        if (!probe.Open(source, CFile::modeRead | CFile::typeBinary, &error)) {
            if (showErrors)
                ShowPathMessage(kIdsOpenFailed, source);
            return false;
        }
    }
    CReplaceFile out;
    if (!OpenOutput(out, path, source, showErrors))
        return false;
    doc.m_bConvertFailed = 0;
    bool cancelled = false, userCancelled = false;
    try {
        CConvertProgressScope scope;
        GetConvertProgress().SetStatus(path);
        GetConvertProgress().SetSubStatus(doc.ProgressText());
        WriteBinaryExtract(h, source, out, first, last, cancelled);
        // Asked while the box still shows: an end of the work is no user's Cancel.
        userCancelled = cancelled && !GetConvertProgress().MustEnd();
    } catch (const CFileException& e) {
        doc.m_bConvertFailed = 1;
        DropOutput(out, ConvertFileErrorText(e), showErrors);
        return false;
    }
    if (cancelled) {
        // A cut-off extract would not match its patched header: it is not kept.
        RemoveOutput(out);
        doc.m_bConvertCancelled = userCancelled ? 1 : 0;
        return false;
    }
    if (!SourceStillAsRead(doc, showErrors, out) || !CloseOutput(out, showErrors))
        return false;
    TellShortRecording(doc, record, showErrors);
    return true;
}

bool DoNmeaConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record, CWaveHeadInfo* head, bool showErrors) {
    if (SourceChanged(doc, showErrors))
        return false;
    CWaveHeadInfo& h = HeadOf(doc, record, head);
    if (FindGpsWords(h) < 0) {
        Refuse(kIdsNoGpsData, showErrors);
        return false;
    }
    ApplyConvertRequest(doc, h, opts, false, false);
    return WriteSingleOutput(doc, record, opts.outputPath, showErrors, [&](COutputBuffer& out) {
        return WriteNmeaFile(doc, h, out, static_cast<int>(record));
    });
}

bool DoKmlConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record, CWaveHeadInfo* head, bool showErrors) {
    if (SourceChanged(doc, showErrors))
        return false;
    CWaveHeadInfo& h = HeadOf(doc, record, head);
    if (FindGpsWords(h) < 0) {
        Refuse(kIdsNoGpsData, showErrors);
        return false;
    }
    ApplyConvertRequest(doc, h, opts, false, false);
    return WriteSingleOutput(doc, record, opts.outputPath, showErrors,
                             [&](COutputBuffer& out) { return WriteKmlFile(doc, h, out); });
}

bool BatchConvertFile(CLmtrDoc& doc, ConvertOptions& opts, bool showErrors) {
    if (IsSourceOf(opts.outputPath, opts.sourcePath, showErrors))
        return false;
    const int kind = CLmtrDoc::CheckFile(opts.sourcePath, showErrors, true);
    if (kind == kTwoTimebaseFile) {
        // The readers take each timebase group of the data chunk as one piece, which only
        // the regrouped copy of such a file guarantees: converting it in place would write
        // bytes of the wrong sub-sections.
        Refuse(kIdsTwoTimebase, showErrors);
        return false;
    }
    if (kind != kWaveFile && kind != kRealMemWaveFile)
        return false; // the classification has said why when asked to
    bool ok = false;
    try {
        // Not OnOpenDocument: the file's own header only, without the settings file beside
        // it, and silent unless the caller asks for messages.
        if (!doc.OpenForConversion(opts.sourcePath)) {
            if (showErrors)
                ShowPathMessage(kIdsOpenFailed, opts.sourcePath);
            return false;
        }
        const CWaveHeadInfo& h = doc.GetHead(0);
        for (int i = 0; i < ConvertOptions::kAnalogEntries; ++i)
            opts.Analog(i).checked = h.m_AnalogCh[i].m_bStored != 0;
        for (int p = 0; p < ConvertOptions::kPulseEntries; ++p)
            opts.Pulse(p).checked = h.m_PulseCh[p].m_bStored != 0;
        for (int e = 0; e < ConvertOptions::kLogicEntries; ++e)
            opts.Logic(e).checked = h.m_LogicCh[e / 4].m_bStored != 0;
        ok = DoCsvConvert(doc, opts, 0, nullptr, showErrors);
    } catch (const std::exception&) {
        ok = false;
    }
    doc.UnmappingWaveFile(0);
    return ok;
}

namespace {
// The comment and scaling an analog or pulse channel's rewrite writes.
template <class Record>
void TakeRewrittenScaling(Record& to, const Record& from) {
    to.m_strComment = from.m_strComment;
    to.m_nScalingMode = from.m_nScalingMode;
    to.m_dScalingGain = from.m_dScalingGain;
    to.m_dScalingOffset = from.m_dScalingOffset;
    to.m_dScalingX1 = from.m_dScalingX1;
    to.m_dScalingX2 = from.m_dScalingX2;
    to.m_dScalingY1 = from.m_dScalingY1;
    to.m_dScalingY2 = from.m_dScalingY2;
    to.m_strScalingUnit = from.m_strScalingUnit;
}

// What a header rewrite writes (title, comments, units, scaling, variable display) taken
// back from what the files on disk hold: the file's own header in the mapping, and over it
// the settings file the open read, which is still as it was then (it is written at close
// only). After a failed rewrite nothing may show the edits as saved, and the values the
// settings file gave must not be lost: the close writes the record back into it. Without a
// readable header the record is left as it is.
void RestoreRewrittenFields(CLmtrDoc& doc, int record) {
    const BYTE* view = doc.GetMapView(record);
    if (!view)
        return;
    const auto headerOfFile = [&] {
        auto head = std::make_unique<CWaveHeadInfo>();
        if (!LoadWaveHeaderFromMemory(*head, view, doc.GetMappedSize(), doc.GetWavePath(record)) ||
            !head->m_bLoaded)
            head.reset();
        return head;
    };
    std::unique_ptr<CWaveHeadInfo> file = headerOfFile();
    if (!file)
        return;
    CWaveHeadInfo& h = doc.GetHead(record);
    if (record == 0 && doc.IsSettingLoaded()) {
        const CString settings = doc.GetSettingFilePath();
        // The settings file names the recording it belongs to, as the open set it.
        file->m_strFileName = h.m_strFileName;
        file->m_nFileSize = h.m_nFileSize;
        // A settings file that no longer reads leaves the header's values.
        if (!file->CheckWaveSettingFile(settings) || !file->ReadWaveSettingFile(settings, false))
            file = headerOfFile();
    }
    if (!file)
        return;
    h.m_strTitleComment = file->m_strTitleComment;
    h.m_bTitleCommentSet = file->m_bTitleCommentSet;
    for (std::size_t ch = 0; ch < std::size(h.m_AnalogCh); ++ch) {
        AnalogChannelRecord& to = h.m_AnalogCh[ch];
        const AnalogChannelRecord& from = file->m_AnalogCh[ch];
        TakeRewrittenScaling(to, from);
        to.m_nScalingKind = from.m_nScalingKind;
        to.m_bVariable = from.m_bVariable;
        to.m_dVariableUpper = from.m_dVariableUpper;
        to.m_dVariableLower = from.m_dVariableLower;
    }
    for (std::size_t p = 0; p < std::size(h.m_PulseCh); ++p) {
        PulseChannelRecord& to = h.m_PulseCh[p];
        const PulseChannelRecord& from = file->m_PulseCh[p];
        TakeRewrittenScaling(to, from);
        to.m_bTwoPoint0 = from.m_bTwoPoint0;
    }
    for (std::size_t l = 0; l < std::size(h.m_LogicCh); ++l)
        for (std::size_t b = 0; b < std::size(h.m_LogicCh[l].m_Bits); ++b)
            h.m_LogicCh[l].m_Bits[b].m_strBitComment = file->m_LogicCh[l].m_Bits[b].m_strBitComment;
}
} // namespace

bool OverwriteWaveHeader(CLmtrDoc& doc, UINT record, bool withVariable,
                         const std::function<void(CWaveHeadInfo&)>& storeViewSettings) {
    const int r = static_cast<int>(record);
    const CString path = doc.GetWavePath(r);
    // A file that changed on disk holds something else now: the old header is not written
    // over it.
    if (doc.RefuseIfFileChanged())
        return false;
    if (withVariable && storeViewSettings)
        storeViewSettings(doc.GetHead(0));
    if (!doc.GetHead(r).RewriteWaveFileHeader(path, withVariable ? 1 : 0)) {
        AfxMessageBox(LoadStringResource(kIdsSaveFailed) + "\n\n" + path, MB_OK);
        RestoreRewrittenFields(doc, r);
        return false;
    }
    doc.AcceptOwnRewrite(r);
    return true;
}
