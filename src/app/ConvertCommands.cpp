#include "app/ConvertCommands.h"

#include <memory>
#include <new>

#include "common/controls/PathFunctions.h"
#include "common/controls/ShellFunctions.h"
#include "document/ConvertDrivers.h"
#include "document/ConvertProgress.h"
#include "document/CsvColumns.h"
#include "document/LmtrDoc.h"
#include "document/RowWriters.h"
#include "document/SameFile.h"
#include "header/WaveHeadInfo.h"
#include "host/AppSettings.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceQuestion.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsUnableToExecute = 20110; // "Unable to execute."
constexpr UINT kIdsBatchFailed = 20112;     // "Unable to convert any files."
constexpr UINT kIdsNameExists = 20113;      // "A file with the same name exists."
constexpr UINT kIdsNoMemory = 20114;        // "Memory is insufficient."
constexpr UINT kIdsCannotConvert = 20160;   // "This file cannot be converted to the chosen file type."
constexpr int kShowNormal = 1;

// The installed progress, for the files of one batch: once the work must end (MustEnd: the
// run is ending), the file under way is dropped (or was whole already) and no further one is
// begun. Each file's box is gone when its file is done, so the end is remembered here; it is
// also looked for as a box opens and before it closes, since a file of fewer rows than the
// row loop's look may never ask.
class CBatchProgress : public IConvertProgress {
public:
    CBatchProgress() : m_inner(GetConvertProgress()), m_previous(SetConvertProgress(this)) {}
    ~CBatchProgress() override { SetConvertProgress(m_previous); }
    CBatchProgress(const CBatchProgress&) = delete;
    CBatchProgress& operator=(const CBatchProgress&) = delete;

    void Begin() override {
        m_inner.Begin();
        MustEnd();
    }
    void End() override {
        MustEnd();
        m_inner.End();
    }
    void SetStatus(const CString& text) override { m_inner.SetStatus(text); }
    void SetSubStatus(const CString& text) override { m_inner.SetSubStatus(text); }
    void SetRange(int low, int high) override { m_inner.SetRange(low, high); }
    void SetPos(int pos) override { m_inner.SetPos(pos); }
    void StepIt() override { m_inner.StepIt(); }
    bool CheckCancelButton() override { return m_inner.CheckCancelButton(); }
    bool MustEnd() override {
        m_ended = m_ended || m_inner.MustEnd();
        return m_ended;
    }
    bool Ended() const { return m_ended; }

private:
    IConvertProgress& m_inner;
    IConvertProgress* m_previous = nullptr;
    bool m_ended = false;
};

void OpenResult(const CString& path) {
    if (!ShellOpen(path, "", GetDirPart(path), kShowNormal))
        AfxMessageBox(kIdsUnableToExecute, MB_OK | MB_ICONERROR);
}
} // namespace

ConvertViewSource HeaderViewSource(const CWaveHeadInfo& head) {
    ConvertViewSource v;
    const CWaveHeadInfo* h = &head;
    v.analogShown = [h](int ch) { return h->AnalogCh(0, ch).m_bUsed2 != 0; };
    v.pulseShown = [h](int p) { return h->PulseCh(0, p).m_bUsed2 != 0; };
    v.logicShown = [h](int e) { return h->LogicCh(0, e / 4).m_Bits[e % 4].m_bUsed != 0; };
    return v;
}

bool CheckConvertible(const CLmtrDoc& doc, bool betweenCursors, ConvertOffer& offer) {
    const CWaveHeadInfo& h = doc.GetHead(0);
    if (RowWriterKindOf(h.m_nDataFormat, h.m_bRealMem != 0) == RowWriterKind::None) {
        AfxMessageBox(kIdsCannotConvert, MB_OK | MB_ICONERROR);
        return false;
    }
    offer = MakeConvertOffer(h.m_nDataFormat, h.m_nDataFormat == 14 && h.HasGpsData(), betweenCursors);
    return true;
}

void FillConvertOptions(ConvertOptions& o, const CLmtrDoc& doc, const ConvertViewSource& view,
                        const CAppSettings& s, const ConvertOffer& offer, bool& openAfter) {
    const CWaveHeadInfo& h = doc.GetHead(0);
    o.sourcePath = doc.GetWavePath(0);
    // The source's title without its extension, so the dialog's default extension applies.
    o.outputPath = PathFileTitle(o.sourcePath);
    o.thinOut = s.nCsvSaveThinOut;
    o.thinOutMethod = 0;
    o.reserved = 0;
    o.timeNotation = s.nCsvSaveTimeNotation;
    o.start = view.start;
    o.end = view.end;
    o.recordLength = h.m_nSampleCount > 0 ? h.m_nSampleCount : 0;
    o.fileIndex = 0;
    o.fileCount = 1;
    o.offerComtrade = offer.comtrade;
    o.offerBinary = offer.binary;
    o.offerGps = offer.gps;
    openAfter = s.nCsvExecute != 0;
    for (auto& e : o.entries)
        e = ConvertChannelEntry();
    for (int ch = 0; ch < ConvertOptions::kAnalogEntries; ++ch) {
        ConvertChannelEntry& e = o.Analog(ch);
        e.present = h.IsChannelUsed(ch) && h.AnalogCh(0, ch).m_bStored;
        e.checked = e.present && view.analogShown && view.analogShown(ch);
        e.name = h.GetChannelName(0, ch, 0);
    }
    if (h.m_nDataFormat == 14) {
        // The GPS items 247 and 251 (counting from 1) go with any of 241 to 246.
        bool anyGps = false;
        for (int ch = 240; ch < 246; ++ch)
            anyGps = anyGps || o.Analog(ch).checked;
        if (anyGps)
            o.Analog(246).checked = o.Analog(250).checked = true;
    }
    for (int p = 0; p < ConvertOptions::kPulseEntries; ++p) {
        ConvertChannelEntry& e = o.Pulse(p);
        e.present = h.PulseCh(0, p).m_bStored != 0;
        e.checked = e.present && view.pulseShown && view.pulseShown(p);
        e.name = h.GetPulseChannelName(0, p, 0);
    }
    for (int x = 0; x < ConvertOptions::kLogicEntries; ++x) {
        ConvertChannelEntry& e = o.Logic(x);
        e.present = h.LogicCh(0, x / 4).m_bStored && IsLogicBitStored(h, x / 4, x % 4);
        e.checked = e.present && view.logicShown && view.logicShown(x);
        e.name = h.GetLogicBitName(0, x / 4, x % 4, 0);
    }
}

void StoreConvertSettings(CAppSettings& s, const ConvertOptions& o, int filterIndex, const CString& folder,
                          bool openAfter, bool fixedNotation) {
    s.nCsvSaveFilterIndex = filterIndex;
    s.nCsvSaveFormat = filterIndex - 1;
    s.strCsvSaveFolder = folder;
    s.nCsvSaveThinOut = o.thinOut;
    s.nCsvSaveThinOutMethod = o.thinOutMethod;
    if (!fixedNotation)
        s.nCsvSaveTimeNotation = o.timeNotation;
    s.nCsvExecute = openAfter ? 1 : 0;
}

bool RunConvertWriter(CLmtrDoc& doc, ConvertOptions& o, const ConvertOffer& offer, int filterIndex, bool openAfter) {
    switch (ConvertWriterOf(offer, filterIndex)) {
    case ConvertWriter::Text:
        if (!DoCsvConvert(doc, o))
            return false;
        if (openAfter)
            OpenResult(o.outputPath);
        return true;
    case ConvertWriter::Nmea:
        if (!DoNmeaConvert(doc, o))
            return false;
        if (openAfter)
            OpenResult(o.outputPath);
        return true;
    case ConvertWriter::Comtrade: {
        // The configuration file is the chosen name, which the dialog asked about.
        // The source itself is refused by the writer, never offered for replacing.
        const CString dat = ChangeExtension(o.outputPath, "dat");
        if (dat != o.outputPath && !IsSameFile(dat, o.sourcePath) && !ConfirmReplaceFile(dat))
            return false;
        return DoComtradeConvert(doc, o);
    }
    case ConvertWriter::Binary: {
        const CString path = BinaryExtractPath(o.outputPath, static_cast<int>(doc.GetHead(0).m_nFunction));
        if (path != o.outputPath && !IsSameFile(path, o.sourcePath) && !ConfirmReplaceFile(path))
            return false;
        o.outputPath = path;
        return DoExtractBinaryFile(doc, o);
    }
    case ConvertWriter::Kml:
        return DoKmlConvert(doc, o);
    case ConvertWriter::None:
        break;
    }
    return false;
}

bool RunConvertCommand(CLmtrDoc& doc, bool betweenCursors, const ConvertViewSource& view, CAppSettings& settings,
                       const ConvertDialogRunner& dialog) {
    // A file changed on disk is refused before the dialog offers a count it no longer holds.
    if (doc.RefuseIfFileChanged())
        return false;
    ConvertOffer offer;
    if (!CheckConvertible(doc, betweenCursors, offer) || !dialog)
        return false;
    ConvertOptions o;
    bool openAfter = false;
    FillConvertOptions(o, doc, view, settings, offer, openAfter);
    int filterIndex = settings.nCsvSaveFormat + 1;
    CString folder = settings.strCsvSaveFolder;
    if (!dialog(o, offer, openAfter, filterIndex, folder))
        return false;
    // The header model holds no fixed-notation flag: the chosen notation is kept.
    StoreConvertSettings(settings, o, filterIndex, folder, openAfter, false);
    return RunConvertWriter(doc, o, offer, filterIndex, openAfter);
}

bool RunBatchConversion(const BatchRequest& r) {
    const CString ext = r.format == 0 ? ".CSV" : ".TXT";
    CString folder = r.folder;
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder += '/';
    const int count = static_cast<int>(r.files.size());
    bool allOk = true;
    CBatchProgress progress;
    for (int index = 0; index < count; ++index) {
        const CString& source = r.files[static_cast<std::size_t>(index)];
        const CString output = MakeBatchOutputName(folder, PathFileTitle(source), ext);
        if (output.IsEmpty()) {
            AfxMessageBox(kIdsNameExists, MB_OK | MB_ICONERROR);
            allOk = false;
            break;
        }
        std::unique_ptr<CLmtrDoc> doc(new (std::nothrow) CLmtrDoc);
        if (!doc) {
            AfxMessageBox(kIdsNoMemory, MB_OK | MB_ICONERROR);
            allOk = false;
            break;
        }
        ConvertOptions o;
        o.sourcePath = source;
        o.outputPath = output;
        o.start = o.end = -1;
        o.thinOut = r.thinOut;
        o.timeNotation = r.timeNotation;
        o.fileIndex = index;
        o.fileCount = count;
        if (!BatchConvertFile(*doc, o, false))
            allOk = false;
        // An interruption is no failure to announce: the run is ending.
        if (progress.Ended())
            return false;
    }
    if (!allOk)
        AfxMessageBox(kIdsBatchFailed, MB_OK | MB_ICONERROR);
    return allOk;
}
