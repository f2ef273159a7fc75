#pragma once
// CWaveHeadInfo: the parsed header of one waveform file. The readers (formats layer) fill
// it once when a file is opened: they copy the file's header blocks verbatim into the raw
// slots below and decode counts, time base and per-channel records. From then on every
// view, dialog, printout and export asks it about the file and its channels through the
// accessors, which branch on DataFormatCode (m_nDataFormat) and the model family.
//
// The record is one large fixed block: every table has its full capacity, nothing is
// allocated per file except the event marks and the four comment buffers. Allocate it on
// the heap. The document owns its records; only the UI thread fills or edits one, the
// worker threads read it while it does not change.
//
// Accessors take (unit block, channel) and never fail: an index or offset that comes from
// file bytes is checked, and anything out of range gives the neutral answer (-1 for
// finders, "-" or "" for texts, 1.0 for factors, 0.0 for offsets, pure red for colours).
//
// The code is split by topic: WaveHeadInfoLifecycle.cpp (reset, copy, graph names, data
// range, fixed-field readers), ...TimeBase.cpp, ...Names.cpp, ...Scaling.cpp,
// ...Counts.cpp, ...Marks.cpp, ...Colours.cpp, ...Sections.cpp, ...DataSlots.cpp, and
// the model-identification, text, range and used-channel topics in their own files.
#include <cstdint>
#include <memory>
#include <vector>

#include "header/WaveHeadLoadRecords.h"
#include "header/WaveHeadRecords.h"
#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Types.h"

class CArchive;
class CFile;
class CRewriteImage;
class CHeaderSource;

// Colour i of a gradient of `steps` red levels (free function of the colour topic).
COLORREF GetColorOfStep(int steps, int i);

class CWaveHeadInfo {
public:
    CWaveHeadInfo();
    ~CWaveHeadInfo();
    CWaveHeadInfo(const CWaveHeadInfo&) = delete;
    // Copies identification, counts, channel records and five raw slots; the event
    // marks, comment buffers and the other raw slots are not copied.
    CWaveHeadInfo& operator=(const CWaveHeadInfo& other);

    // ---------------------------------------------------------------------------------
    // Lifecycle, graph names, stored range, fixed-field readers
    // ---------------------------------------------------------------------------------
    void Reset();
    CString GetGraphName(int i) const;
    void SetGraphName(int i, const CString& name);
    void GetDataRange(std::uint32_t& start, std::uint32_t& end) const;
    void SetDataRange(std::uint32_t a, std::uint32_t b);
    CString GetUnitEntryText(int unit, int i) const;
    void SetUnitEntryText(int unit, int i, const CString& text);
    bool IsFormatZero() const { return m_nDataFormat == 0; }
    int GetDataFormatCode() const { return m_nDataFormat; }
    BYTE GetStoredFlag(int unit, int ch) const;
    BYTE GetPulseStoredFlag(int unit, int ch) const;
    BYTE GetLogicStoredFlag(int unit, int ch, int bit) const;

    // Field readers over one 512-byte block (never past its end).
    CString GetFieldString(const BYTE* block, int i) const;
    int GetFieldInt(const BYTE* block, int i) const;
    double GetFieldDouble(const BYTE* block, int i) const;
    // Converts a decimal text after replacing every '.' by m_cDecimalChar.
    double ParseDecimal(const CString& text) const;
    int GetHeaderBlockCount() const;
    CString GetChannelFieldText(int ch) const;
    std::int64_t GetFixedFieldInt64() const; // the 64-bit sample count m_nSampleCount
    CString GetFormatText(int i) const;
    // The GPS valid flag ("1" when the trigger position is valid): field 6 (short) or 24.
    CString GetFixedFieldText(bool shortForm) const;
    CString GetFixedText(bool shortForm) const;
    CString GetFixedText1(bool shortForm) const;
    CString GetFixedText2(bool shortForm) const;
    CString GetFixedText3(bool shortForm) const;
    CString GetFixedText4(bool shortForm) const;
    CString GetFixedText5(bool shortForm) const;

    // Checked views of the raw slots: an index outside the table gives an all-zero
    // block, so every field of it reads as empty.
    const BYTE* ChBlock(int ch) const;
    const BYTE* ChBlock2(int ch) const;
    const BYTE* PulseBlock(int ch) const;
    const BYTE* PulseBlock2(int ch) const;
    const BYTE* LogicBlock(int ch) const;
    const BYTE* LogicBlock2(int ch) const;
    const BYTE* FBlock(int i) const;
    const BYTE* VBlock(int i) const;
    const BYTE* EBlock(int i) const;
    const BYTE* XBlock(int i) const;
    bool IsChBlockPresent(int ch) const;
    bool IsChBlock2Present(int ch) const;
    bool IsPulseBlockPresent(int ch) const;
    bool IsPulseBlock2Present(int ch) const;
    bool IsLogicBlockPresent(int ch) const;
    bool IsFBlockPresent(int i) const;
    bool IsVBlockPresent(int i) const;
    bool IsXBlockPresent(int i) const;
    // Checked channel records; out of range gives a reset record that is never written.
    const AnalogChannelRecord& AnalogCh(int unit, int ch) const;
    const PulseChannelRecord& PulseCh(int unit, int ch) const;
    const LogicChannelRecord& LogicCh(int unit, int ch) const;
    // Writable twins for the setters; a bad address writes into a scratch record.
    AnalogChannelRecord& AnalogChW(int unit, int ch);
    PulseChannelRecord& PulseChW(int unit, int ch);

    // ---------------------------------------------------------------------------------
    // Time base, sampling and file extent
    // ---------------------------------------------------------------------------------
    double GetSampleInterval() const;
    double GetSampleInterval2() const;
    double GetSampleIntervalOf(int index) const;
    double GetStoredTimePerDiv() const;
    int GetSamplesPerDiv() const;
    DWORD GetWaveDivideNum(DWORD screen) const;
    double GetTriggerFraction() const;
    std::int64_t GetDataCount() const;
    std::int64_t GetDataCountDifference() const;
    bool IsSizeLoadable() const;
    DWORD GetHeaderSize() const;
    int GetFileCategory() const;
    bool HasFlaggedChannel() const;
    bool IsHeaderSwitchOn() const;
    // The post-trigger point as a sample of the record: kept beside the record's origin by
    // codes 14 and 15 and valid only while the header's switch is on; -1 when there is none.
    std::int64_t GetPostTriggerSample() const;
    int GetTimePrecision() const;
    int GetValuePrecision(int ch) const;
    int GetPrecisionOfFormat(int ch) const;

    // ---------------------------------------------------------------------------------
    // Channel names, units and comments
    // ---------------------------------------------------------------------------------
    CString GetChannelName(int unit, int ch, int style) const;
    CString GetLogicChannelName(int unit, int ch, int style) const;
    CString GetLogicBitName(int unit, int ch, int bit, int style) const;
    CString GetPulseChannelName(int unit, int ch, int style) const;
    CString GetChannelUnit(int unit, int ch) const;
    CString GetPulseUnit(int unit, int ch) const;
    void SetChannelUnitText(int unit, int ch, const CString& text);
    void SetPulseUnitText(int unit, int ch, const CString& text);
    CString GetChannelComment(int unit, int ch, bool fallback) const;
    CString GetPulseComment(int unit, int ch) const;
    CString GetLogicBitComment(int unit, int ch, int bit) const;
    void SetChannelComment(int unit, int ch, const CString& text);
    void SetPulseComment(int unit, int ch, const CString& text);
    void SetLogicBitComment(int unit, int ch, int bit, const CString& text);
    int GetMaxCommentLen() const;
    int GetMaxChCommentLen() const;
    int GetMaxUnitLen() const;
    CString GetChannelRangeLabel(int ch) const;
    CString SplitUnitSuffix(const CString& text) const;
    CString GetLeadingDigits(const CString& text) const;
    CString ReplaceUnitCodes(const CString& text) const;
    CString ExpandUnitSymbols(const CString& text) const;

    // ---------------------------------------------------------------------------------
    // Raw-to-physical scaling and display gain
    // ---------------------------------------------------------------------------------
    double GetResolution(int unit, int ch) const;
    double GetZeroOffset(int unit, int ch) const;
    bool IsInverted(int unit, int ch) const;
    double GetPolaritySign(int unit, int ch) const;
    DWORD GetScalingMode(int unit, int ch) const;
    void SetScalingMode(int unit, int ch, DWORD mode);
    DWORD GetPulseScalingMode(int unit, int ch) const;
    void SetPulseScalingMode(int unit, int ch, DWORD mode);
    void SetScalingGain(int unit, int ch, double v);
    void SetScalingOffset(int unit, int ch, double v);
    void SetScalingX1(int unit, int ch, double v);
    void SetScalingX2(int unit, int ch, double v);
    void SetScalingY1(int unit, int ch, double v);
    void SetScalingY2(int unit, int ch, double v);
    double GetScalingX1(int unit, int ch) const;
    double GetScalingX2(int unit, int ch) const;
    double GetScalingY1(int unit, int ch) const;
    double GetScalingY2(int unit, int ch) const;
    void SetPulseScalingGain(int unit, int ch, double v);
    void SetPulseScalingOffset(int unit, int ch, double v);
    void SetPulseScalingX1(int unit, int ch, double v);
    void SetPulseScalingX2(int unit, int ch, double v);
    void SetPulseScalingY1(int unit, int ch, double v);
    void SetPulseScalingY2(int unit, int ch, double v);
    double GetPulseScalingX1(int unit, int ch) const;
    double GetPulseScalingX2(int unit, int ch) const;
    double GetPulseScalingY1(int unit, int ch) const;
    double GetPulseScalingY2(int unit, int ch) const;
    double GetScalingGain(int unit, int ch) const;
    double GetScalingOffset(int unit, int ch) const;
    double GetPulseScalingGain(int unit, int ch) const;
    double GetPulseScalingOffset(int unit, int ch) const;
    double GetPulseResolution(int unit, int ch) const;
    double GetPulseBaseResolution(int unit, int ch) const;
    double GetPulseDivisor(int unit, int ch) const;
    double GetPulseOffset(int unit, int ch) const { return 0.0; }
    int GetRangeDivisor(int unit, int ch) const;
    double GetPowerCycleFrequency(int unit, int ch) const;
    double GetValuePerDiv(int unit, int ch) const;
    DWORD GetAxisDivNum() const;
    void CalcDisplayGainOffset(int unit, int ch, double upper, double lower, double& gain,
                               double& position) const;
    void CalcPulseDisplayGainOffset(int unit, int ch, double upper, double lower,
                                    double& gain, double& position) const;
    double CalcChannelResolutionEx(int ch) const;
    double CalcChannelOffsetEx(int ch) const;
    double GetPulseValuePerCount(int ch) const;
    double GetPulseZeroOffset(int ch) const;
    CString GetChannelResolutionText(int ch) const;
    CString GetChannelOffsetText(int ch) const;
    CString GetPulseResolutionText(int ch) const;
    CString GetPulseOffsetText(int ch) const;
    // Physical value of a raw analog count: (resolution * r + offset) * polarity * gain + offset.
    double ToPhysical(int unit, int ch, double raw) const;

    // ---------------------------------------------------------------------------------
    // Channel counts, enumeration, graphs and storage positions
    // ---------------------------------------------------------------------------------
    int GetAnalogChannelCount(int flag) const;
    int GetLogicChannelCount() const;
    int GetPulseChannelCount() const;
    int GetCalcChannelCount() const;
    int GetWaveCalcChannelCount() const;
    int GetExtraChannelCount(int) const { return 0; }
    int CountUsedChannels() const;
    int CountUsedCalcChannels() const;
    int CountUsedChannelsAll() const;
    int FindUsedChannel(int k) const;
    int FindUsedLogicChannel(int k) const;
    int CountChannelsOfGroup(int n) const;
    int CountChannelsOfGroup2(int n) const;
    int CountAssignedOfGroup(int n) const;
    int CountPulseChannelsOfGroup(int n) const;
    int CountLogicChannelsOfGroup(int n) const;
    int CountLogicBitsOfGroup(int n) const;
    int FindChannelOfGroup(int n, int k) const;
    int FindAssignedOfGroup(int n, int k) const;
    int FindPulseOfGroup(int n, int k) const;
    int FindLogicOfGroup(int n, int k) const;
    int FindEnabledLogicBitOfGroup(int n, int k) const;
    std::int64_t GetChannelDataPos(int unit, int ch, int word) const;
    int GetLogicBitPos(int unit, int ch, int bit) const;
    std::int64_t GetDataPosEntry(int i) const;
    std::int64_t GetDataPosEntry2(int i) const;
    bool SetChannelGraph(int unit, int ch, int graph);
    bool SetPulseGraph(int unit, int ch, int graph);
    bool SetLogicGraph(int unit, int ch, int graph);
    int CountGraphChannels(int graph) const;
    int CountPulseGraphChannels(int graph) const;
    int CountLogicGraphBits(int graph) const;
    bool MoveAnalogToFreeGraph(int n);
    bool MovePulseToFreeGraph(int n);
    bool MoveLogicToFreeGraph(int n);
    bool MoveChannelsToFreeGraph(int n);
    void ResetGraphNumbers();
    void ClearGraphAssignment();
    // Scan limits: the record holds unit block 0 only; slot counts cut to its tables.
    int UnitBlocksToScan() const;
    int UnitAnalogSlots() const;
    int UnitPulseSlots() const;
    int UnitLogicSlots() const;
    bool IsXyEntryAssigned(int i) const;

    // ---------------------------------------------------------------------------------
    // Event marks
    // ---------------------------------------------------------------------------------
    int GetEventMarkCount() const;
    EventMark* FindEventMark(DWORD key, bool byPosition) const;
    int AddEventMark(DWORD position, DWORD value, const char* text, DWORD id = 0xFFFFFFFFu);
    bool RemoveEventMark(DWORD key, bool byPosition);
    void ClearEventMarks();
    CWaveHeadInfo& CopyEventMarksTo(CWaveHeadInfo& dest) const;

    // ---------------------------------------------------------------------------------
    // The X-Y view's settings in the settings record (the wave-view block of a TPS/TPT
    // file): its gauges in the record's second screen entry, its cursors in the cursor
    // group from entry 8 and its cursor mode in the first view value.
    // ---------------------------------------------------------------------------------
    struct XyGaugeRecord {
        struct Gauge {
            bool shown = true;
            int type = 1, count = 4, width = 30, height = 30;
        } gauges[3];  // the Y gauge, the X gauge, the second Y gauge
        int numStyle = 0;
        bool numUnit = false;
        COLORREF textColour = 0, lineColour = 0;
    };
    // false (and out untouched) when the record carries no X-Y gauge settings.
    bool GetXyGaugeSettings(XyGaugeRecord& out) const;
    void SetXyGaugeSettings(const XyGaugeRecord& in);
    // The stored X-Y cursor mode, or -1 when the record has no X-Y cursor settings.
    int GetXyCursorMode() const;
    // One X-Y cursor (axis 0 X, 1 Y; mode 0..2; cursor 0 A, 1 B): shown, position, trace.
    struct XyCursorRecord {
        bool shown = false;
        std::int32_t position = 0;
        std::int32_t trace = 0;
    };
    XyCursorRecord GetXyCursor(int axis, int mode, int cursor) const;
    // Stores the mode and marks the record as carrying X-Y cursor settings.
    void SetXyCursorMode(int mode);
    void SetXyCursor(int axis, int mode, int cursor, const XyCursorRecord& c);
    // The X-Y graph records of the view, at most 16 over all sheets (the record's graph
    // part): count -1 when the record carries none.
    struct XyGraphRecord {
        bool shown = false;
        int xKind = 0, yKind = 0, xChannel = 0, yChannel = 0;
        int style = 1, width = 1, sheet = 0;
        COLORREF colour = 0;
        BYTE panels[16] = {};  // panel per screen division
    };
    // The shown flags of the X-Y view's markers (bit 0 zero position, 1 jump, 2 search); -1
    // when the record carries none.
    int GetXyMarkerFlags() const;
    void SetXyMarkerFlags(int flags);
    int GetXyGraphRecordCount() const;
    bool GetXyGraphRecord(int i, XyGraphRecord& out) const;
    void SetXyGraphRecords(const XyGraphRecord* records, int count);

    // ---------------------------------------------------------------------------------
    // Colours, display switches, GPS fields, X-Y descriptors
    // ---------------------------------------------------------------------------------
    COLORREF GetChannelColor(int ch) const;
    COLORREF GetPulseColor(int ch) const;
    COLORREF GetLogicColor(int idx) const;
    bool IsChannelDisplayOn(int ch) const;
    bool IsPulseDisplayOn(int ch) const;
    bool IsLogicBitDisplayOn(int idx) const;
    DWORD GetGpsFieldMask(int ch) const;
    int GetGpsFieldShift(int ch) const;
    double GetChannelRatio(int ch) const;
    double GetPulseRatio(int ch) const;
    CString GetMachineSubText() const;
    int GetChannelNumberField(int ch) const;
    int GetPulseNumberField(int ch) const;
    int GetLogicNumberField(int ch) const;
    CString GetLogicLabelText(int ch) const;
    int GetXyAxisChannel(int i, bool y) const;
    COLORREF GetXyColor(int i) const;
    bool IsXyColorSet(int i) const;
    int GetXyGraphNumber(int i) const;
    int GetXyGraphSub(int i) const;
    // The colour field of an analog channel's block (30, or 3/4 for calculation channels).
    int ChannelColourField(int ch) const;

    // ---------------------------------------------------------------------------------
    // Sections of the chunked family (code 9) in the copied information chunks
    // ---------------------------------------------------------------------------------
    // The first copied "LWBBWINF" chunk image (among the first m_nLwbbInfoCount), or null.
    const BYTE* FirstLwbbInfo() const;
    // End of the chunk image that holds p; null when p is in none of them.
    const BYTE* LwbbInfoEnd(const BYTE* p) const;
    // Walks from a section inside one of our chunk images (a chunk + 32, or a first child).
    const BYTE* FindSection(const BYTE* first, const char* tag, int index, int subIndex) const;
    const BYTE* FindSectionInFirstBlock(const char* tag, int index, int subIndex) const;
    const BYTE* FindDataBlock(const BYTE* first, std::uint16_t blockId, const BYTE* areaStart,
                              std::size_t areaSize, int startCount) const;
    double GetRecordTimeSeconds(int i) const;
    int GetRecordTimeRatio() const;
    CString FormatSectionRateText(int i) const;
    DWORD GetSampleCountFromSection() const;
    bool GetTriggerDateTime();
    int GetWaveSectionA(int i, int s) const;
    int GetWaveSectionB(int i, int s) const;
    const BYTE* GetWaveSectionC(int i, int s) const;
    const BYTE* FindCalcSection(int n) const;
    double GetSectionScaleA(int ch) const;
    double GetSectionScaleB(int ch) const;
    double GetSectionCountsPerDiv(int ch) const;
    DWORD GetSectionBaseCode(int ch) const;
    std::int32_t GetSectionChannelWord(int ch) const;

    // ---------------------------------------------------------------------------------
    // Data-slot descriptors of codes 14 and 15 ("HX" blocks)
    // ---------------------------------------------------------------------------------
    bool GetDataSlot(int slot, int& kind, int& unit, int& channel, int& extra) const;
    bool GetDataSlotInfo(int slot, int& kind, int& unit, int& channel, int& extra) const;

    // ---------------------------------------------------------------------------------
    // Model identification (c2: WaveHeadInfoModel.cpp)
    // ---------------------------------------------------------------------------------
    CString GetModelCodeText() const;
    CString GetModelNumber() const;
    int GetModelFamilyByName() const; // DataFormatCode from the model code
    int GetModelFamily() const;       // model family 0..19 from the model number
    CString GetModelName(bool withNumber) const;
    CString GetRomVersionText() const;
    double GetRomVersionNumber() const;
    int GetFunctionCode() const;
    CString GetUnitModelText(int ch) const;
    int GetUnitType(int ch) const;    // 128 when no table row matches
    int GetHeaderFieldInt5() const;
    CString GetCode8UnitModel(int slot) const;
    bool IsQj5881Variant() const;

    // ---------------------------------------------------------------------------------
    // Waveform information texts and time base texts (c2: WaveHeadInfoInfoTexts.cpp,
    // WaveHeadInfoTriggerTexts.cpp)
    // ---------------------------------------------------------------------------------
    CString GetFunctionText(bool detail) const;
    CString GetFunctionSubText() const;
    CString GetShotText(bool withShot, bool withCount, bool countInParens) const;
    CString GetTriggerDateText() const;
    CString GetTriggerDateText2() const;
    CString GetTriggerTimeText(bool withDate, bool withTime, bool withPrefix) const;
    CString GetTriggerTimeFullText(bool withDate, bool withTime) const;
    CString GetTimePerDivText() const;
    CString GetTriggerModeText() const;
    CString GetTriggerSourceText() const;
    CString GetPreTriggerValueText() const;
    CString GetPreTriggerText() const;
    CString GetTimerTriggerText() const;
    CString GetManualTriggerText() const;
    CString GetExternalTriggerText(bool first) const;
    CString GetUseChannelText() const;
    CString GetTriggerSettingText() const;
    CString GetTimerStartText() const;
    CString GetTimerStopText() const;
    CString GetTimerIntervalText() const;
    bool HasTriggerSetting() const;
    bool IsTimerTriggerOn() const;
    bool IsExternalSampling() const;
    bool IsShotUnset() const;
    bool IsRecordFieldSet(int i) const;
    int GetJudgement() const;
    CString GetJudgementText() const;
    CString GetFileNumberText() const;
    DWORD GetPointsPerDiv() const;
    DWORD GetDataLength() const;
    double GetTimePerDiv() const;
    double GetSampleIntervalFromText() const;
    CString GetMagnificationText() const;
    CString GetTriggerTimePrefix() const;
    CString GetChannelCalcText(int unit, int ch) const;
    int GetPulseModeCode(int ch) const;
    CString GetSourceDateText(int i) const;
    CString GetSourceTimeText(int i) const;
    int CountUsedPulseChannels() const;
    int CountUsedLogicChannels() const;
    CString GetLoggerIntervalText() const;
    CString GetShotDivText() const;
    CString GetTriggerDateField() const;
    CString GetMemoryDivText() const;
    // The sample interval the shot text uses: logger table, GetSampleInterval or 1.0.
    double GetShotSampleInterval() const;
    CString Code8IndexText(int offset, const char* const* texts, int n) const;
    bool IsContRoundFamily15() const;
    CString TimerFieldText(int code0Field, int otherField) const;

    // ---------------------------------------------------------------------------------
    // Channel settings column texts (c2: WaveHeadInfoColumnTexts.cpp)
    // ---------------------------------------------------------------------------------
    CString GetCalcOrInputText(int unit, int ch, bool withCalcNo) const;
    CString GetInputModeText(int unit, int ch, bool dash) const;
    CString GetRangeText(int unit, int ch, bool dash) const;
    CString GetScalingModeText(int unit, int ch, bool alt) const;
    CString GetScalingGainText(int unit, int ch, bool dash) const;
    CString GetScalingOffsetText(int unit, int ch, bool dash) const;
    CString GetPulseModeText(int unit, int ch) const;
    CString GetPulseSettingText(int unit, int ch, bool dash) const;
    CString GetPulseRangeColumnText(int unit, int ch, bool dash) const;
    CString GetSettingText1(int unit, int ch) const;
    CString GetSettingText2(int unit, int ch) const;
    CString GetSettingText3(int unit, int ch) const;
    CString GetSettingText4(int unit, int ch) const;
    CString GetSettingText5(int unit, int ch) const;
    CString GetSettingText6(int unit, int ch) const;
    CString GetPulseScalingModeText(int unit, int ch, bool alt) const;
    CString GetPulseScalingGainText(int unit, int ch, bool dash) const;
    CString GetPulseScalingOffsetText(int unit, int ch, bool dash) const;
    CString GetFilterText(int unit, int ch) const;
    CString GetSettingText7(int unit, int ch) const;
    CString GetSettingText8(int unit, int ch) const;
    CString GetClampText(int unit, int ch) const;
    CString GetPercentText(int unit, int ch) const;
    CString GetRatioText(int unit, int ch) const;
    CString GetOnOffText(int unit, int ch) const;
    CString GetChannelSettingLine(int unit, int ch) const;
    CString GetPulseSettingLine(int unit, int ch) const;

    // ---------------------------------------------------------------------------------
    // Input modes, ranges and value per count (c2: WaveHeadInfoRanges.cpp)
    // ---------------------------------------------------------------------------------
    CString GetInputModeName(int ch) const;
    CString GetRangeName(int ch, bool removeBlanks) const;
    double GetRangePerDiv(int ch) const;
    CString GetBitText(int ch) const;
    int GetHeaderCountsPerDiv(int ch) const;
    double GetCountsPerDiv(int ch) const;
    int GetChannelBaseCode(int ch) const;
    double GetSectionResolution(int ch) const;
    double GetVernierFactor(int ch) const;
    double CalcChannelResolution(int ch) const;
    double CalcZeroOffset(int ch) const;
    int GetZeroStub(int) const { return 0; }
    int GetCode8CountBase(int ch) const;
    int GetPulseCountsPerDiv(int ch) const;
    // Unit group of formats 1, 10, 11: the 15 "HPV"/"HOV" blocks of a unit of 8 channels,
    // read as one 7680-byte area; 0 outside it.
    BYTE UnitGroupByte(int unit, int n) const;
    std::int16_t UnitGroupBE16(int unit, int n) const;
    std::int32_t UnitGroupBE32(int unit, int n) const;
    bool IsUnitGroupPresent(int unit) const;
    bool ReadFirstVBlockDouble(int pos, double& value) const;
    bool IsCalcOrWaveCalc15(int ch) const;
    double ParseRangeValue(const CString& text, bool refuseLowerE) const;

    // ---------------------------------------------------------------------------------
    // Channel setting texts (c2: WaveHeadInfoSettingTexts.cpp)
    // ---------------------------------------------------------------------------------
    CString GetLpfText(int ch) const;
    CString GetAafText(int ch) const;
    CString GetDigitalFilterText(int ch) const;
    CString GetCouplingText(int ch) const;
    bool HasProbeSetting(int ch) const;
    double GetProbeRatio(int ch) const;
    CString GetProbeText(int ch) const;
    CString GetVernierText(int ch) const;
    double GetInvertSign(int ch) const;
    CString GetInvertText(int ch) const;
    CString GetInvertMark(int ch) const;
    CString GetScalingTextFromHeader(int ch) const;
    bool IsScalingOnFromHeader(int ch) const;
    double GetScalingValue1FromHeader(int ch) const;
    double GetScalingValue2FromHeader(int ch) const;
    CString GetScalingValue1Text(int ch) const;
    CString GetScalingValue2Text(int ch) const;
    CString GetScalingUnitFromHeader(int ch) const;
    CString GetPulseModeTextFromHeader(int ch) const;
    CString GetPulseSettingTextFromHeader(int ch) const;
    CString GetPulseRangeText(int ch, bool removeBlanks) const;
    CString GetPulseField6Text(int ch) const;
    CString GetPulseBlock2Field37Text(int ch) const;
    CString GetPulseBlock2Field36Text(int ch) const;
    CString GetPulseScalingText(int ch) const;
    bool IsPulseScalingOnFromHeader(int ch) const;
    double GetPulseScalingValue1FromHeader(int ch) const;
    double GetPulseScalingValue2FromHeader(int ch) const;
    CString GetPulseScalingValue1Text(int ch) const;
    CString GetPulseScalingValue2Text(int ch) const;
    CString GetPulseScalingUnit(int ch) const;
    CString GetPulseUnitTextFromHeader(int ch) const;
    double GetPulseValuePerCountIf14(int ch) const;
    double GetPulseZeroOffsetIf14(int ch) const;
    CString GetHeaderField33Text() const;
    CString GetLoggerField34Text() const;
    CString GetDashText1(int) const { return "-"; }
    CString GetDashText2(int) const { return "-"; }
    CString GetDashText3(int) const { return "-"; }
    // Code 14: the channel's numbers are written as 16 hexadecimal digits (its second
    // channel block "HC02" is present); the pulse twin tests "HJ02".
    bool HasHexValues(int ch) const;
    bool HasPulseHexValues(int ch) const;
    // Text at byte offset `pos` of the "HPV" area (all "HPV"/"HOV" slots read as one
    // area), when the block holding it is present; empty otherwise.
    CString VAreaText(std::int64_t pos, int maxLen, bool& present) const;
    double ScalingValueFromHeader(int ch, int k) const;
    CString ScalingValueText(int ch, int k) const;
    CString PulseAreaOrField(int ch, int areaOffset, int field) const;

    // ---------------------------------------------------------------------------------
    // Variable display range, zero position and magnification (c2:
    // WaveHeadInfoDisplayRange.cpp)
    // ---------------------------------------------------------------------------------
    CString GetVariableText(int ch) const;
    bool IsVariableOn(int ch) const;
    double GetVariableUpper(int ch) const;
    double GetVariableLower(int ch) const;
    CString GetZeroPositionText(int ch) const;
    int GetZeroPositionPercent(int ch) const;
    double GetZeroPosition(int ch) const;
    CString GetPulseVariableText(int ch) const;
    bool IsPulseVariableOn(int ch) const;
    double GetPulseVariableUpper(int ch) const;
    double GetPulseVariableLower(int ch) const;
    CString GetPulseZeroPositionText(int ch) const;
    double GetPulseZeroPosition(int ch) const;
    int GetPulseZeroPositionPercent(int ch) const;
    // The file's time-axis magnification "x<m>[/<d>]": magnification and divisor (never 0).
    void ParseMagnification(int& magnification, int& divisor) const;
    // The time-axis view's starting ratio, as the instrument displayed the record: samples
    // over pixels, from the parsed magnification "x<m>[/<d>]" (samples d, pixels m).
    void GetDisplayRatio(std::int64_t& samples, std::int64_t& pixels) const;
    // The measurement item switches a settings file brought (one byte per item); false and
    // nothing copied when the record carries no settings file values.
    bool GetCalcItemBytes(BYTE* out, int count) const;
    double VariableLimit(int ch, bool upper) const;

    // ---------------------------------------------------------------------------------
    // Channel classes, used and stored channels (c2: WaveHeadInfoUsedChannels.cpp,
    // WaveHeadInfoStoredChannels.cpp)
    // ---------------------------------------------------------------------------------
    bool IsGpsChannel(int ch) const;
    bool IsGpsGroupA(int ch) const;
    bool IsGpsGroupB(int ch) const;
    bool IsWaveCalcChannel(int ch) const;
    bool IsCalcChannel(int ch) const;
    CString GetUsedChannelString() const;
    CString GetUsedPulseString() const;
    CString GetUsedLogicString() const;
    CString GetUsedCalcString() const;
    CString GetUsedWaveCalcString() const;
    CString GetUsedGpsString() const;
    bool IsChannelUsed(int ch) const;
    bool IsLogicChannelUsed(int ch, bool withSlotTest) const;
    bool IsLogicBitUsed(int i) const;
    bool IsPulseChannelUsed(int ch) const;
    int IsCalcResultChannel(int ch) const;
    bool HasSpecialUnit() const;
    bool IsUnitType36(int ch) const;
    bool IsUnitType36Plain(int ch) const;
    bool IsUnitType36Result(int ch) const;
    bool IsClampInput(int ch) const;
    bool IsCountInput(int ch) const;
    bool IsClampDisplayOn(int ch) const;
    bool HasGpsData() const;
    bool IsRealMemFile() const;
    bool IsRealRecFile() const;
    bool IsPulseSlotChannel(int ch) const;
    int CountPulseSlotChannels() const;
    bool HasUsedChannel() const;
    bool HasUsedLogicChannel() const;
    int GetNthUsedChannel(int n) const;
    int GetNthUsedPulse(int n) const;
    int GetNthUsedLogic(int n, bool withSlotTest) const;
    int GetLogicUsedPosition(int ch) const;
    DWORD GetChannelDataCount(int ch) const;
    DWORD GetLogicDataCount(int ch) const;
    DWORD GetPulseDataCount(int ch) const;
    std::int64_t ChannelToDataIndex(int ch) const; // byte position; files over 4 GiB exist
    std::int64_t LogicToDataIndex(int ch) const;
    int GetChannelDataWidth(int ch) const;
    int GetLogicDataWidth(int ch) const;
    CString GetSavedAnalogText(int line) const;
    CString GetSavedLogicText() const;
    CString GetSavedPulseText() const;
    CString GetSavedCalcText() const;
    CString GetSavedWaveCalcText() const;
    CString GetSavedGpsText() const;
    char AppNameBlockChar(int file, int field, int index) const;
    bool PassesLwbbAxisTest(DWORD axisWord) const;
    int CountStoredAnalogBefore(int ch) const;
    const BYTE* FindCode2Entry(const HeaderBlock* blocks, const BYTE* present, int ch) const;
    const BYTE* FindCode2AnalogEntry(int ch) const;
    const BYTE* FindCode2LogicEntry(int ch) const;

    // =================================================================================
    // Loading, recognition, family parsers and settings files. Defined in the formats
    // layer (src/formats): whatever calls these links lm_formats.
    // =================================================================================
    // Load mode fills the record from the archive; m_bLoaded is 1 only on success and
    // m_nLoadErrorId names the refusal (20100 unreadable or truncated, 20101 not a
    // waveform file). Store mode writes the text-export header lines.
    void Serialize(CArchive& ar);
    bool LoadFileHeader(CArchive& ar);
    bool LoadFileHeaderFrom(CHeaderSource& src);
    bool AnalyzeTextHeader();
    bool AnalyzeBinaryHeader();
    bool AnalyzeTextHeaderFormat1();
    bool AnalyzeBinaryHeaderFormat1();
    bool AnalyzeAppTextHeader();
    bool AnalyzeAppBinaryHeader();
    bool AnalyzeTextHeaderFormat9();
    bool AnalyzeBinaryHeaderFormat9();
    bool AnalyzeTextHeaderFormat14();
    bool AnalyzeTextHeaderFormat15();
    // Text export header (its body belongs to the export writers).
    void WriteTextHeader(CArchive& ar);
    // The title as last set (SetTitleComment), else as the file stores it.
    CString GetTitleComment() const;
    // Replaces the record's title text (the in-place title edit and the title dialog).
    void SetTitleComment(const CString& text);
    // The time-axis label (the time-axis view's in-place label edit holds 20 characters).
    CString GetTimeAxisLabel() const { return m_strTimeAxisLabel; }
    void SetTimeAxisLabel(const CString& text) { m_strTimeAxisLabel = text; }
    CString GetAnalogCommentFromSection(int ch) const;
    CString GetLogicCommentFromSection(int bit) const;

    // Settings file (TPS) and display-condition template (TPT).
    int PrepareFileBuffer(BYTE* buf, int size, bool tpt) const;
    int ExtractFileBuffer(const BYTE* image, int length, bool tpt);
    int SearchFileBlock(const BYTE* image, int length, int type) const;
    int PrepareFileBaseBuffer(BYTE* content, int room, int rev, bool tpt) const;
    int PrepareFileFoundationBuffer(BYTE* content, int room, int rev) const;
    int PrepareFileMachineBuffer(BYTE* content, int room, int rev) const;
    int PrepareFileWaveViewBuffer(BYTE* content, int room, int rev) const;
    int PrepareFileSearchBuffer(BYTE* content, int room, int rev) const;
    int PrepareFileMeasureBuffer(BYTE* content, int room, int rev) const;
    bool ExtractFileBaseBuffer(const BYTE* content, int length, int rev, bool compare);
    bool ExtractFileFoundationBuffer(const BYTE* content, int length, int rev);
    bool ExtractFileMachineBuffer(const BYTE* content, int length, int rev);
    bool ExtractFileWaveViewBuffer(const BYTE* content, int length, int rev, bool tpt);
    bool ExtractFileSearchBuffer(const BYTE* content, int length, int rev);
    bool ExtractFileMeasureBuffer(const BYTE* content, int length, int rev);
    bool SetWaveCommentBuf(int i, char* data, DWORD length, bool copy);
    void FreeWaveCommentBuf(int i);
    // False when the file could not be written whole (the file of that name then stays as
    // it was, but for one written in place, which is cut short); *told is set when the
    // writer has already said why (a file it cannot create, one written in place and cut).
    bool WriteWaveSettingFile(const char* path, bool tpt, bool* told = nullptr) const;
    bool ReadWaveSettingFile(const char* path, bool tpt);
    bool CheckWaveSettingFile(const char* path);

    // =================================================================================
    // Header rewrite and the parsers of codes 2, 8, 11 and 13 (f: src/formats
    // RewriteFrame.cpp, Code*Rewriter.cpp, Code*Format.cpp). The rewriters put the
    // user's edits (title, comments, units, scaling) back into the file in place: they
    // edit an in-memory copy of the header and the frame writes the changed regions.
    // =================================================================================
    // Opens the file read-write beside the document's mapping and rewrites its header;
    // false (the file unchanged) when the family has no rewriter, the file cannot be
    // opened (message 20100 with the path), no longer matches the loaded header, or an
    // I/O error occurs.
    bool RewriteWaveFileHeader(const char* path, BYTE withVariable);
    // The same on a file the caller opened read-write.
    bool RewriteOpenFile(CFile& file);
    // The file's identifying header bytes still equal those loaded into the record.
    bool IsHeaderUnchangedOnDisk(CRewriteImage& image) const;
    bool RewriteWaveFileHeader5575(CRewriteImage& image);  // codes 1 and 10
    bool RewriteHeaderFormat2(CRewriteImage& image);
    bool RewriteHeaderFormat8(CRewriteImage& image);
    bool RewriteWaveFileHeader5813(CRewriteImage& image);  // code 9
    bool RewriteHeaderFormat11(CRewriteImage& image);
    bool RewriteHeaderFormat13(CRewriteImage& image);
    bool RewriteWaveFileHeader5915(CRewriteImage& image);  // code 14
    bool RewriteWaveFileHeader4929() const { return m_nDataFormat == 15; }  // writes nothing
    // The text in the instrument's one-byte codes of the unit escapes ("^2" 18, "^3" 19,
    // "~c" 12, "~u" 20 for code 14 else 21, "~+" 11, "~o" 17, "~e" 6). A text of `size`
    // characters or more gives out[0] = 0; no NUL is added.
    void EncodeUnitChars(const CString& text, BYTE* out, int size) const;

    bool AnalyzeTextHeaderFormat2();
    bool AnalyzeBinaryHeaderFormat2();
    bool AnalyzeTextHeaderFormat8();
    bool AnalyzeBinaryHeaderFormat8();
    bool AnalyzeTextHeaderFormat11();
    bool AnalyzeBinaryHeaderFormat11();
    bool AnalyzeTextHeaderFormat13();
    bool AnalyzeBinaryHeaderFormat13();

public:
    // =================================================================================
    // Data members, in the record's order (public: the readers of the formats layer
    // fill them directly).
    // =================================================================================

    // 1. Recording
    DWORD m_nFunction = 0;           // 0 MEM, 1 REC, 2 RMS, 3 XYC, 4 HAR, 5 R_M, 6 FFT, 7 POW, 10 MEM_RMS
    CString m_strRecordingText;
    DWORD m_nRecordingCounters[2] = {};
    DWORD m_nSampleIntervalIndex = 0; // codes 3, 5: index into the logger interval table
    DWORD m_nTimeBaseIndex[5] = {};
    double m_dTimePerDiv = 0.0;      // seconds per horizontal division
    DWORD m_nPointsPerDiv = 100;
    DWORD m_bRecordingFlag = 1;
    DWORD m_nRecordingTable1[5] = {};
    DWORD m_nRecordingTable2[5] = {};
    double m_dTimeSpan = 0.0;
    DWORD m_nDisplayFormat = 0;
    DWORD m_nScreenDivideNum[4] = {}; // codes 9, 14, 15: graphs of screens 0..3
    DWORD m_bTwoPointScaling = 0;    // file-wide: every channel scales by its two points
    CString m_strRecordingText2, m_strRecordingText3;
    DWORD m_bDivision24 = 0;         // the recording's 24-division flag (axis divisions)
    DWORD m_nLogicWidth = 0;
    BYTE m_bLogicWide = 0;
    BYTE m_bLengthInSamples = 0;     // recording lengths are sample counts ("S" suffix)

    // 2. Unit block 0
    UnitBlockRecord m_Unit;

    // 4. Channel records
    AnalogChannelRecord m_AnalogCh[lm::header::kAnalogSlots];
    PulseChannelRecord m_PulseCh[lm::header::kPulseSlots];
    LogicChannelRecord m_LogicCh[lm::header::kLogicSlots];

    // 5. Unit entry texts
    CString m_UnitNames[lm::header::kGraphCount];

    // 6. X-Y graphs
    XyGraphEntry m_XyGraph[lm::header::kXyGraphCount];

    // 7. Dates and trigger
    WaveDateTime m_dtTrigger;        // trigger date and time
    WaveDateTime m_dtTrigger2;
    WaveDateTime m_dtDates[4];
    double m_dSpans[4] = {};
    DWORD m_nTriggerFraction = 0;    // 1/10000 s (1/1000000 s for code 13)
    DWORD m_nTriggerFraction2 = 0;
    BYTE m_bTriggerFraction2 = 0;    // selects m_nTriggerFraction2
    BYTE m_bTriggerTimeSet = 0;

    // 8. Ranges
    std::int32_t m_nLimits[8] = {};  // [0] 400, [1] -400 after Reset
    DWORD m_nRangeStart = 0xFFFFFFFFu, m_nRangeEnd = 0xFFFFFFFFu; // stored sample range, -1 none
    DWORD m_nRangeStart2 = 0xFFFFFFFFu, m_nRangeEnd2 = 0xFFFFFFFFu;
    std::int32_t m_nRangeTable[8] = {};

    // 9. Event marks (owned)
    DWORD m_nEventMarkNextId = 0;
    std::vector<std::unique_ptr<EventMark>> m_EventMarks;
    // Sample positions, ascending, where a printed X-Y curve is not joined (empty today).
    std::vector<std::int64_t> m_TraceBreaks;

    // 10. Identification and state
    BYTE m_bLoaded = 0;
    DWORD m_nLoadCounter = 0;
    int m_nDataFormat = 1;           // DataFormatCode
    BYTE m_bAppFile = 0;             // combined file
    DWORD m_nAppScreenDivide = 0;    // source files joined in the combined file
    BYTE m_bRealMem = 0;
    BYTE m_bEnvelope = 0;            // function 1 or 2: two words per sample
    DWORD m_nModelFamily = 4;
    DWORD m_nUnitBlocks = 0;
    DWORD m_nDataCount = 0;          // samples per channel
    char m_cSeparator = ',';
    char m_cDecimalChar = '.';
    DWORD m_nDataCount2 = 0;
    CString m_strIdentText;
    BYTE m_bGraphNamesFlag = 0;
    CString m_strGraphName[lm::header::kGraphCount];

    // 11. Data positions (filled by the readers). 64-bit: files over 4 GiB exist.
    std::int64_t m_nDataPos[lm::header::kDataPosEntries][2] = {};
    std::int64_t m_nDataPosLogger[22 * 4] = {};
    std::int64_t m_nDataPosLogic9[lm::header::kLogicSlots] = {};
    std::int64_t m_nDataPos28[lm::header::kAnalogSlots] = {};
    std::int64_t m_nDataPosLogic28[lm::header::kLogicSlots] = {}; // by logic channel (ch - 288)
    DWORD m_nLwbbChAxis[lm::header::kAnalogSlots] = {};     // code 9: per-channel axis words
    DWORD m_nLwbbLogicAxis[lm::header::kLogicSlots] = {};
    std::int64_t m_nLwbbDataPos = 0;
    std::int64_t m_nLwbbAxisDataPos[4] = {};
    BYTE m_bLwbbAxisData[4] = {};

    // 12. Counts decided at load
    DWORD m_nAnalogCount = 0;
    DWORD m_nCalcCount = 0;          // 16 for codes 11 and 15, 8 for 14
    DWORD m_nWaveCalcCount = 0;      // 8 for 14, 16 for 15
    DWORD m_nGpsCount = 0;           // 16 for 14
    DWORD m_nPulseCount = 0;         // 4 for 3, 2 for 14
    DWORD m_nLogicCount = 0;
    DWORD m_nLogicBitCount = 0;      // logic count * 4
    DWORD m_nExtraCounts[2] = {};
    DWORD m_nAppChPerUnit = 16;      // combined file: analog slots per source file
    DWORD m_nAppLogicPerUnit = 1;    // combined file: logic slots per source file
    DWORD m_nAppFBlocksPerUnit = 4;
    DWORD m_nAppVRowsPerUnit = 4;

    // 13. Per-channel byte tables and display-range records
    BYTE m_bAnalogFlags[lm::header::kAnalogSlots] = {};
    BYTE m_bPulseFlags[lm::header::kPulseSlots] = {};
    BYTE m_bLogicBitFlags[lm::header::kLogicBitSlots] = {};
    BYTE m_bFlags28[28] = {};
    WORD m_nValue257 = 257;

    // 14. Comment buffers (owned, allocated with AllocChecked)
    char* m_pCommentBuf[4] = {};
    DWORD m_nCommentBufLen[4] = {};

    // 15. Paths
    CString m_strPathName;
    CString m_strFileName;

    // 16. Application settings copied by Reset
    BYTE m_bHackMode = 0;
    BYTE m_bWaveDispWideSize = 0;

    // 17. Raw header block slots, verbatim, with their present flags.
    HeaderBlock m_HeaderBlock0{};
    HeaderBlock m_HeaderBlockW0{};
    HeaderBlock m_HeaderBlockW1[4]{};
    BYTE m_bHeaderBlockW1[4] = {};
    HeaderBlock m_HeaderBlockS{};
    BYTE m_bHeaderBlockS = 0;
    HeaderBlock m_HeaderBlockQ{};
    BYTE m_bHeaderBlockQ = 0;
    HeaderBlock m_HeaderBlockT{};
    BYTE m_bHeaderBlockT = 0;
    HeaderBlock m_ChBlock[lm::header::kAnalogSlots]{};
    BYTE m_bChStored[lm::header::kAnalogSlots] = {};
    HeaderBlock m_ChBlock2[lm::header::kAnalogSlots]{};
    BYTE m_bChBlock2[lm::header::kAnalogSlots] = {};
    HeaderBlock m_PulseBlock[lm::header::kPulseSlots]{};
    BYTE m_bPulseStored[lm::header::kPulseSlots] = {};
    HeaderBlock m_PulseBlock2[lm::header::kPulseSlots]{};
    BYTE m_bPulseBlock2[lm::header::kPulseSlots] = {};
    HeaderBlock m_LogicBlock[lm::header::kLogicSlots]{};
    BYTE m_bLogicBlock[lm::header::kLogicSlots] = {};
    HeaderBlock m_LogicBlock2[lm::header::kLogicSlots]{};
    BYTE m_bLogicBlock2[lm::header::kLogicSlots] = {};
    // "HX" blocks. Code 14 places "HX01"/"HX02" in slots 0/1; code 15 places "HX01" to
    // "HX04" in slots 0 to 3 (40 data slots each, 160 in all), all with present flags.
    HeaderBlock m_XBlock[4]{};
    BYTE m_bXBlock[4] = {};
    HeaderBlock m_PModelBlock{};
    BYTE m_bPModelBlock = 0;
    BYTE m_Header2048[lm::header::kHeader2048Size]{};
    HeaderBlock m_MBlock[4]{};
    BYTE m_bMBlock[4] = {};
    HeaderBlock m_AppBlock0{};
    HeaderBlock m_AppFileBlock[8]{};
    HeaderBlock m_AppNameBlock[8]{};
    HeaderBlock m_FBlock[40]{};
    BYTE m_bFBlock[40] = {};
    HeaderBlock m_VBlock[480]{}; // 32 rows of 15
    BYTE m_bVBlock[480] = {};
    HeaderBlock m_EBlock[200]{};
    BYTE m_bEBlock[200] = {};
    DWORD m_nEBlockCount = 0;
    HeaderBlock m_BaBlock[4]{}, m_BlBlock[4]{}, m_BpBlock[4]{};
    BYTE m_bBaBlock[4] = {}, m_bBlBlock[4] = {}, m_bBpBlock[4] = {};
    BYTE m_LwbbInfo[lm::header::kLwbbInfoSlots][lm::header::kLwbbInfoSize]{};
    DWORD m_nLwbbInfoCount = 0;

    // Filled by the readers of the formats layer (see WaveHeadLoadRecords.h).
    UINT m_nLoadErrorId = 0;         // 0, 20100 or 20101 after a load
    bool m_bLoadErrorShown = false;  // the loader has told the user of the refusal itself
    DWORD m_nStoredAnalog = 0, m_nStoredAnalog2 = 0, m_nStoredLogic = 0;
    DWORD m_nSampleRecordSize = 0, m_nSampleRecordSize2 = 0;
    DWORD m_nAnalogOrder[lm::header::kAnalogSlots] = {};
    DWORD m_nLogicOrder[lm::header::kLogicSlots] = {};
    std::int64_t m_nSampleCount = 0;
    BYTE m_bExternalSampling = 0;
    CString m_strTitleComment;
    bool m_bTitleCommentSet = false;  // m_strTitleComment was set by the user
    CString m_strTimeAxisLabel;
    TriggerSettings m_Trigger;
    XyGraphDisplay m_XyDisplay[lm::header::kXyGraphCount];
    AnalogLoadExtra m_AnalogExtra[lm::header::kAnalogSlots];
    LogicLoadExtra m_LogicExtra[lm::header::kLogicSlots];
    // QJ families (codes 14 and 15)
    DWORD m_nUsedAnalogCount = 0, m_nUsedAnalogCount2 = 0, m_nUsedCalcCount = 0;
    DWORD m_nUsedPulseCount = 0, m_nUsedLogicCount = 0;
    std::int32_t m_nHeaderValue8 = 0, m_nHeaderValue8b = 0, m_nHeaderNumber = 0;
    std::int64_t m_nTriggerSample = 0;
    std::int32_t m_nStreamOrder[lm::header::kAnalogSlots] = {};
    int m_nStreamOrderCount = 0;
    std::int32_t m_nPulseStreamOrder[lm::header::kPulseSlots] = {};
    int m_nPulseStreamOrderCount = 0;
    std::int32_t m_nPulseSetting[lm::header::kPulseSlots] = {};
    QjCommentFlags m_QjComments;     // set by the block placement, read by the comment readers
    // Chunked family (code 9)
    DWORD m_nLwbbAxisValueA[4] = {}, m_nLwbbAxisValueA2[4] = {};
    std::int32_t m_nLwbbAxisItems[4] = {};
    DWORD m_nLwbbAxisAnalogCount[2] = {}, m_nLwbbAxisLogicBits[2] = {};
    BYTE m_bLwbbLayoutRead = 0;
    DWORD m_nSectionSampleCount = 0;
    int m_nRecordTimeRatio = 1;
    std::int32_t m_nSheetValue = 0;
    // Settings-file values (TPS/TPT)
    std::unique_ptr<WaveSettingValues> m_pSettings;
    DWORD m_nFileSize = 0;
    int m_nMagnification = 1, m_nMagnificationDivisor = 1; // the file's time-axis magnification
    // Header rewrite and the parsers of codes 2, 8, 11 and 13 (f)
    BYTE m_bRewriteVariable = 0;     // the last rewrite also wrote the variable display
    // Codes 2 and 8: per channel the sample group and the data width beside m_nDataPos28.
    DWORD m_nChDataGroup[lm::header::kAnalogSlots] = {};
    DWORD m_nChDataWidth[lm::header::kAnalogSlots] = {};
    DWORD m_nLogicDataGroup[lm::header::kLogicSlots] = {};
    DWORD m_nLogicDataWidth[lm::header::kLogicSlots] = {};
    // Code 11: per channel the stream kind (0 analog, 2 calculation) and data code.
    DWORD m_nChDataCode[lm::header::kAnalogSlots] = {};
    DWORD m_nCalcFrameBytes[2] = {};
    DWORD m_nHistoryCount = 0;       // code 11: recording history positions
    std::vector<std::int64_t> m_nHistoryPos;
    BYTE m_bModel5541 = 0;

private:
    // Reset is ResetFields, then ClearRawBlocks, then the comment buffers are freed.
    void ResetFields();
    void ClearRawBlocks();
    void ResetChannelRecords();
    void FreeCommentBuffers();
};
