#pragma once
// CLmtrDoc: the document of one opened instrument waveform file. It classifies the file
// from its first block, maps the whole file read-only, lets its header record parse the
// header, and answers every question about samples, positions and values; it loads the
// settings file beside the waveform file at open and saves it at close. A two-timebase
// file is never opened as it is: it is copied into a new file that opens instead. In
// store mode Serialize is the entry of a text conversion. The document never changes
// the waveform file.
//
// The document owns three header records (record slots) with one mapping each; every
// operation of the system uses slot 0. Opening, closing, conversion and formatting run on
// the user-interface thread; the sample readers (the Get...Raw, GetValue and GetLogicBit
// families) are const and lock-free and are also called by the calculation and search
// workers while the document is open.
//
// The code is split by topic: LmtrDoc.cpp (lifecycle, open, close, serialise, settings
// file), FileClassification.cpp (CheckFile and friends), WaveMapping.cpp (mapping and
// the size checks), TwoTimebaseConversion.cpp, PhysicalValues.cpp and
// PositionFormatting.cpp.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/SampleReader.h"
#include "platform/base/CString.h"
#include "platform/base/DateTime.h"
#include "platform/base/Document.h"
#include "document/ScanSummaryStore.h"
#include "platform/base/MappedFile.h"
#include "platform/base/Types.h"

class CArchive;
class CWaveHeadInfo;

// What CheckFile makes of a file.
enum WaveFileKind : int {
    kWaveRefused = 0,
    kWaveFile = 1,
    kSiblingWaveFile = 2,
    kSiblingSettingFile = 3,
    kRealMemWaveFile = 4,
    kRealTimeIndexFile = 5,
    kMemoryIndexFile = 6,
    kRealIdxIndexFile = 7,
    kRmsIndexFile = 8,
    kTwoTimebaseFile = 9,
    kNewIndexFile = 11,
};

class CLmtrDoc : public CDocument {
    DECLARE_DYNCREATE(CLmtrDoc)
public:
    static constexpr int kRecordSlots = 3;

    CLmtrDoc();
    ~CLmtrDoc() override;

    // --- lifecycle -------------------------------------------------------------------
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    // Maps `path` into slot 0 and reads its header for a conversion on a document that no
    // view shows: no settings file beside it is applied and no display notice is shown.
    // False when the file cannot be mapped, read or laid out; then nothing stays mapped
    // and nothing is said (the caller reports it).
    bool OpenForConversion(const char* path);
    void OnCloseDocument() override;
    void Serialize(CArchive& ar) override;

    CString GetSettingFilePath() const { return m_strSettingPath; }
    bool IsSettingLoaded() const { return m_bSettingLoaded; }
    // The settings file beside a waveform file: DATA.MEM has DATA_MEM.TPS, DATA has DATA.TPS.
    static CString MakeSettingFilePath(const CString& wavePath);
    bool LoadSettingFile(const CString& settingPath, const CString& wavePath, bool check);
    // The writer's result: false when the settings file could not be written, which the user
    // is told of (the file of that name stays as it was, but for one written in place, which
    // is cut short and named so).
    bool SaveSettingFile(const CString& settingPath);
    // The member list of a combined document; fills nothing.
    BOOL ReturnTrue(void* names, int count) { (void)names; (void)count; return TRUE; }

    // --- classification (no document needed) -----------------------------------------
    static int CheckFile(const CString& path, bool showMessages, bool quietTwoTimebase);
    static CString GetFileFunctionKind(const CString& path, CString* subFunction);
    static int GetTimebaseCount(const CString& path);

    // --- two-timebase conversion -----------------------------------------------------
    // The save dialog for the converted copy; empty when cancelled or when the user picks
    // the source file itself (by identity, not only by spelling).
    static CString AskConvertedFileName(const CString& sourcePath);
    // 0 done; 1 a file cannot be opened; 2 a file error (or a damaged data chunk) ended
    // the copy; 3 there was nothing to copy. On 2 and 3 no new file is made (a file of that
    // name stays as it was, but for one written in place, which is cut short and named so)
    // and the user is told.
    static int ConvertTwoTimebaseFile(const CString& sourcePath, const CString& newPath);

    // --- mapping ---------------------------------------------------------------------
    // `report` false keeps a refused mapping silent (the caller says what failed).
    bool MappingWaveFile(const char* path, int slot, bool report = true);
    bool UnmappingWaveFile(int slot);
    bool IsMapped(int slot) const { return ValidSlot(slot) && m_slot[slot].mapped; }
    // Any record's file changed on disk since it was mapped: cut short under a read (reads
    // past the cut answer 0), rewritten, replaced or deleted. Asks the file system. Once the
    // change is seen (SeeFileChanged) every record's samples are withdrawn for good: the
    // data pointers answer null, the readers 0, the summaries are dropped and the views
    // redraw without traces; the header, names and settings stay.
    bool IsFileCutOnDisk() const override {
        for (const Slot& s : m_slot)
            if (s.mapped && s.map.HasChangedOnDisk())
                return true;
        return false;
    }
    // The program has rewritten the header of a record's file in place: not a change from
    // outside.
    void AcceptOwnRewrite(int slot) {
        if (ValidSlot(slot) && m_slot[slot].mapped)
            m_slot[slot].map.AcceptOwnRewrite();
    }
    // The sample count that the header of a record announced, before opening clamped it to
    // the samples the file holds (GetHead(slot).m_nSampleCount).
    std::int64_t GetAnnouncedSampleCount(int slot) const {
        return ValidSlot(slot) ? m_slot[slot].announcedCount : 0;
    }
    // Null when the slot is not mapped or its samples were withdrawn; code that reads runs
    // of samples in place asks once per run.
    const BYTE* GetDataBase(int slot, int reserved = 0) const;
    const BYTE* GetMapView(int slot) const;
    bool AreSamplesWithdrawn(int slot) const {
        return ValidSlot(slot) && m_slot[slot].withdrawn.load(std::memory_order_relaxed);
    }
    std::uint64_t GetDataOffset(int slot) const { return ValidSlot(slot) ? m_slot[slot].dataOffset : 0; }
    const CString& GetWavePath(int slot) const;
    // Size of the file mapped last (the block-file writers read it).
    std::uint64_t GetMappedSize() const { return m_mappedSize; }
    const CSampleReader& GetReader(int slot) const { return m_slot[ValidSlot(slot) ? slot : 0].reader; }
    // The views' summaries of the mapped samples (a cache: const views add to it). Emptied
    // whenever a mapping goes; its budget is the mapped bytes / 1024.
    CScanSummaryStore& GetScanSummaries() const { return m_summaries; }

    CWaveHeadInfo& GetHead(int slot = 0) { return *m_head[ValidSlot(slot) ? slot : 0]; }
    const CWaveHeadInfo& GetHead(int slot = 0) const { return *m_head[ValidSlot(slot) ? slot : 0]; }
    int GetCurrentRecord() const { return m_curRecord; }

    // --- sample readers (any thread) -------------------------------------------------
    WORD GetAnalogRaw(int unit, int ch, std::int64_t index, int word, int slot, bool keepZero,
                      bool swapInverted) const {
        return ValidSlot(slot) ? m_slot[slot].reader.AnalogRaw(ch, index, word, keepZero, swapInverted) : 0;
    }
    std::uint32_t GetRaw32(int unit, int ch, std::int64_t index, int word, int slot) const {
        return ValidSlot(slot) ? m_slot[slot].reader.Raw32(ch, index, word) : 0;
    }
    double GetFloatRaw(int unit, int ch, std::int64_t index, int word, int slot) const {
        return ValidSlot(slot) ? m_slot[slot].reader.FloatRaw(ch, index, word) : 0.0;
    }
    WORD GetPulseRaw(int unit, int ch, std::int64_t index, int word, int slot) const {
        return ValidSlot(slot) ? m_slot[slot].reader.PulseRaw(ch, index) : 0;
    }
    int GetLogicBit(int unit, int logicCh, int bit, std::int64_t index, int word, int slot) const {
        return ValidSlot(slot) ? m_slot[slot].reader.LogicBit(logicCh, bit, index, word) : 0;
    }
    double GetValue(int unit, int ch, std::int64_t index, int word, int slot) const;
    double RawToPhysical(int unit, int ch, double raw, int slot, bool noZero, bool useDivisor,
                         bool noPolarity) const;
    double ScaleValue(int unit, int ch, double value, int slot) const;
    double GetPulseValue(int unit, int ch, std::int64_t index, int word, int slot) const;
    double PulseToPhysical(int unit, int ch, double raw, int slot) const;
    double ScaleCountValue(int unit, int ch, double value, int slot) const;
    // Record-0 conveniences: mode 0 first value, 1 second value, 2 mean of both.
    bool HasPairedSamples() const;
    double GetChannelValue(int ch, std::int64_t index, int mode) const;
    double GetChannelValueEx(int ch, std::int64_t index, int mode) const;
    int GetLogicChannelBit(int packedCh, std::int64_t index, int mode) const;
    bool IsFrequencyChannel(int ch) const;

    // --- positions and values as text ------------------------------------------------
    CString FormatTimeAxisValue(std::int64_t index, int notation, bool fromFirstSample, bool multiline,
                                int slot, bool precise) const;
    CString FormatTimeAxisLabel(std::int64_t index, int notation, bool fromFirstSample, bool multiline,
                                int slot, bool precise) const {
        return FormatTimeAxisValue(index, notation, fromFirstSample, multiline, slot, precise);
    }
    CString FormatTimeAxisValueEx(std::int64_t index, int notation, bool fromFirstSample, bool multiline) const;
    CString FormatAbsoluteTime(std::int64_t index) const;
    CString FormatElapsedTime(std::int64_t index, int style) const;
    // The time cell of a text row. A |seconds| below 1e-10 is set to exactly 0 first.
    static CString FormatCsvTimeCell(int csvNotation, const COleDateTime* triggerTime,
                                     const double* resolution, double* seconds, std::int64_t point,
                                     int digits);
    static CString GetLogicStateText(int level);
    CString ConvertMessageText(const CString& target) const;
    CString ProgressText() const;
    // The trigger time's fraction of a second of record 0.
    double GetSamplePeriod() const;
    CString GetPathNameText() const { return GetPathName(); }
    // The trigger date-time of a record (its date and time fields; invalid when unset).
    COleDateTime GetTriggerDateTime(int slot) const;

    // --- conversion state (written by the conversion drivers and row writers) ----------
    BYTE m_bConvertFailed = 0;
    BYTE m_bConvertCancelled = 0;
    BYTE m_bWriteTimeColumn = 1;
    DWORD m_convertCount = 0;
    int m_convertIndex = 0;
    BYTE m_bCombined = 0;
    int m_combinedCount = 0;
    // The member files of a combined document in its order (at most 8 are listed). No load
    // fills it: a combined waveform file (m_bAppFile) is one document of its own, not a
    // combined one, and its name blocks keep dates and times but no file names we read.
    std::vector<CString> m_memberPaths;
    char m_separator = ',';

protected:
    void OnFileChangedOnDisk() override;

private:
    struct Slot {
        CMappedFile map;
        // Set once the file was seen changed: the reader and GetDataBase watch it.
        std::atomic<bool> withdrawn{false};
        std::uint64_t dataOffset = 0;
        bool mapped = false;
        CString wavePath;
        CSampleReader reader;
        std::int64_t announcedCount = 0;
    };
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kRecordSlots; }
    // After the header parse: checks the header's promises against the file's size,
    // clamps a cut-off recording's count and builds the slot's reader. False when the
    // header does not fit in the file (reported when `report`).
    bool AttachSamples(int slot, bool report = true);
    // The summaries may hold the mapped bytes / 1024 of every slot together.
    void UpdateSummaryBudget();
    // The record's own path, file name and size, after a successful open.
    void SetHeadPaths(const CString& full);

    std::unique_ptr<CWaveHeadInfo> m_head[kRecordSlots];
    Slot m_slot[kRecordSlots];
    std::uint64_t m_mappedSize = 0;
    mutable CScanSummaryStore m_summaries;
    CString m_strSettingPath;
    bool m_bSettingLoaded = false;
    int m_curRecord = 0;
};
