#pragma once
// The reference positions of one time-axis view: time cursors A and B (two sets), volt
// cursors A and B with their channel keys, the section pair, the search mark with its
// history, the second (jump) mark and the file's event marks. Plain state with the rules
// that keep it consistent; the view adds redraws and the repeat on its sibling panes.
// Positions are 64-bit sample indices. User-interface thread.
#include <array>
#include <cstdint>
#include <vector>

namespace lm::wave {

class CWaveMarks {
public:
    static constexpr int kHistorySize = 1000;
    static constexpr int kMaxEventMarks = 10000;

    CWaveMarks();

    // --- data range ---------------------------------------------------------------
    std::int64_t dataStart = 0;
    std::int64_t dataEnd = -1;  // sample count - 1

    // --- cursors --------------------------------------------------------------------
    int timeSet = 1;  // the time-axis view uses set 1 of the time cursors
    int voltSet = 0;  // and set 0 of the volt cursors
    std::int64_t timeCursor[2][2] = {};
    bool timeShown[2][2] = {};
    int voltCursor[2][2] = {};  // hundredths of a division from the graph centre
    bool voltShown[2][2] = {};
    std::uint32_t voltChannel[2] = {};  // unit << 24 | pulse << 16 | channel

    std::int64_t GetTimeCursor(int ab) const { return timeCursor[timeSet][ab ? 1 : 0]; }
    void SetTimeCursor(int ab, std::int64_t pos) { timeCursor[timeSet][ab ? 1 : 0] = pos; }
    int GetVoltCursor(int ab) const { return voltCursor[voltSet][ab ? 1 : 0]; }
    void SetVoltCursor(int ab, int pos) { voltCursor[voltSet][ab ? 1 : 0] = pos; }
    // Clamps the time cursors into the data and the volt cursors into +-h, with
    // h = (divisions x 100 / scale) / 2 (0 for a scale without a finite value).
    void RecalcCursorReadouts(int divisions, double verticalScale);

    // --- section, search, second mark -------------------------------------------------
    std::int64_t sectionStart = 0, sectionEnd = 0;
    void SetSectionRange(std::int64_t a, std::int64_t b);

    std::int64_t searchMark = -1;
    bool searchShown = false;
    bool historyChanged = false;
    std::array<std::int64_t, kHistorySize> history;
    int historyCount = 0;
    void SetSearchMark(std::int64_t pos);
    void ClearSearchMarks();
    std::int64_t GetSearchHistory(int i) const { return i >= 0 && i < kHistorySize ? history[i] : 0; }

    std::int64_t secondMark = -1;
    bool secondShown = false;
    // Refused (false) for a negative position or one past the last sample.
    bool SetSecondMark(std::int64_t pos, std::int64_t sampleCount);

    // --- event marks --------------------------------------------------------------------
    std::vector<std::int64_t> eventMarks;  // at most kMaxEventMarks
    int selectedEvent = -1;
};

// The scroll origin that centres a sample (JumpTo step 2); the origin unchanged when the
// file fits on one screen. Positions are relative to dataStart.
std::int64_t JumpOrigin(std::int64_t position, std::int64_t dataStart, std::int64_t count, std::int64_t screen,
                        std::int64_t origin);

// The volt cursor's value in the channel's raw scale: (p x s / 100 - N x o / 2) / (s x r).
// NaN ("no value") when s x r is 0 or not finite; callers show "---" then.
double VoltCursorRaw(int position, double verticalScale, int divisions, double ratio, double offset);

}  // namespace lm::wave
