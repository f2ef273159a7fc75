#pragma once
// CLoggingRowModel: the rows and columns of a logging view over one document, without a
// window. The list holds no data: the row count, the sample of a row, the column plan,
// every cell text and row icon are computed here from the document's mapping when asked,
// so nothing costs in proportion to the file. Owned by CLoggingView (and by tests);
// user-interface thread only.
//
// Rows: one per sample of [firstSample, lastSample] (N = 0), per group of N samples, per
// search hit of the reference view (mode 7) or per event mark below the sample count
// (mode 8). Columns: the time column, then per shown analog, pulse and logic channel one
// column, or two (maximum and minimum) for paired samples with choice 0.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CLmtrDoc;
class CWaveHeadInfo;
class ILoggingReference;

namespace logging {

constexpr int kAnalogChannels = 288;
constexpr int kPulseChannels = 16;
constexpr int kLogicBits = 512;
constexpr int kMaxColumns = 1 + 2 * kAnalogChannels + 2 * kPulseChannels + 2 * kLogicBits;

enum ColumnKind : int { kColTime = 0, kColAnalog = 1, kColLogic = 2, kColPulse = 3 };
// 0 maximum, 1 minimum, 2 average, 3 single value.
enum ColumnVariant : int { kVarMax = 0, kVarMin = 1, kVarAverage = 2, kVarSingle = 3 };

struct LoggingColumn {
    int channel = 0; // within its kind; a logic column holds the bit number (channel*4+bit)
    int kind = kColTime;
    int variant = kVarSingle;
};

// Row icons: indexes into the application's small-icon list.
enum RowIcon : int {
    kIconNone = -1,
    kIconCursorA = 0,
    kIconCursorB = 1,
    kIconEventMark = 2,
    kIconSectionStart = 3,
    kIconSectionEnd = 4,
    kIconStartTrigger = 5,
    kIconSearchMark = 7,
    kIconPostTrigger = 8,
};

// Which display flag of an analog channel record (m_bShown[]) the view reads: the second.
constexpr int kLoggingDisplayFlag = 1;

class CLoggingRowModel {
public:
    explicit CLoggingRowModel(const CLmtrDoc* doc = nullptr);

    void SetDocument(const CLmtrDoc* doc) { m_doc = doc; }
    const CLmtrDoc* GetDocument() const { return m_doc; }
    void SetReference(const ILoggingReference* ref) { m_ref = ref; }
    const ILoggingReference* GetReference() const { return m_ref; }

    // --- settings (the view's profile section holds them) ----------------------------
    int timeNotation = 0;   // 0 Date, 1 Trigger Time, 2 Second, 3 Data Number
    int thinFactor = 0;     // N; 0 = one row per sample
    int displayMode = 0;    // 0..8
    bool iconShow = true;
    int pairedChoice = 0;   // 0 max and min, 1 average, 2 max, 3 min
    int valueFormat = 0;    // 0 SI prefix, 1 exponential, 2 floating point
    bool meanValue = false;
    int dataKind = 0;
    std::vector<BYTE> analogShown, pulseShown, logicShown;

    // --- rows ------------------------------------------------------------------------
    // Recomputes firstSample, lastSample, the row count and the section rows.
    std::int64_t UpdateRowCount();
    std::int64_t GetRowCount() const { return m_rowCount; }
    std::int64_t GetFirstSample() const { return m_firstSample; }
    std::int64_t GetLastSample() const { return m_lastSample; }
    // Modes 0..6: firstSample + row*N; search: the hit (the row itself beyond the hits);
    // event marks: the position of the row-th mark below the sample count.
    std::int64_t RowToSample(std::int64_t row) const;
    // False for search rows beyond the hits and event-mark rows beyond the marks (the
    // commands that act on a row's sample skip them).
    bool IsRowSampleValid(std::int64_t row) const;
    // The row that shows a sample: (sample - firstSample) / max(N, 1) clamped to the rows;
    // in search and event-mark modes the first row whose sample is at or after it.
    std::int64_t SampleToRow(std::int64_t sample) const;
    int GetModeKind() const; // 2 event marks, 1 search, else 0

    // --- section band ----------------------------------------------------------------
    void UpdateSectionRows();
    std::int64_t GetSectionStartRow() const { return m_sectionStartRow; }
    std::int64_t GetSectionEndRow() const { return m_sectionEndRow; }

    // --- columns ---------------------------------------------------------------------
    // The column plan from the shown flags; the time column first.
    void BuildColumnPlan();
    const std::vector<LoggingColumn>& GetColumns() const { return m_columns; }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CString GetTimeColumnTitle() const;
    CString GetColumnTitle(int column) const;
    // The shown flags from a time-axis view's shown items (first use): a channel is shown
    // when its record is used, the item is shown (callback) and, for analog channels, the
    // record's logging display flag is set.
    using ShownTest = std::function<bool(int)>;
    void InitShownFlags(const ShownTest& analog, const ShownTest& pulse, const ShownTest& logic);

    // --- cells -----------------------------------------------------------------------
    CString GetCellText(std::int64_t row, int column) const;
    int GetRowIcon(std::int64_t row) const;
    CString FormatValue(double value) const;

    // Whether a channel or bit is used in the header (the records' stored flags).
    static bool IsAnalogUsed(const CWaveHeadInfo& h, int ch);
    static bool IsAnalogListed(const CWaveHeadInfo& h, int ch);
    static bool IsPulseUsed(const CWaveHeadInfo& h, int ch);
    static bool IsLogicBitUsed(const CWaveHeadInfo& h, int bit);
    // The post-trigger point of a record (absent: -1).
    static std::int64_t PostTriggerSample(const CWaveHeadInfo& h);

    int AnalogCount() const;
    int PulseCount() const;
    int LogicBitCount() const;

private:
    double MeanOrValue(const LoggingColumn& c, std::int64_t sample) const;
    double ColumnValue(const LoggingColumn& c, std::int64_t sample) const;
    void AddChannelColumns(int kind, int channel);

    const CLmtrDoc* m_doc = nullptr;
    const ILoggingReference* m_ref = nullptr;
    std::int64_t m_firstSample = 0, m_lastSample = -1, m_rowCount = 0;
    std::int64_t m_sectionStartRow = -1, m_sectionEndRow = -1;
    std::vector<LoggingColumn> m_columns;
    // Event-mark mode: the list positions of the marks below the sample count, in order.
    std::vector<int> m_markRows;
};

} // namespace logging
