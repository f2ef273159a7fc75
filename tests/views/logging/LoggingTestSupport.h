#pragma once
// Shared pieces of the logging tests: a fake reference view, a document host and code-1
// documents written into the test output folder.
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "views/logging/LoggingReference.h"

namespace logtest {

class FakeReference : public ILoggingReference {
public:
    std::int64_t GetDataFirstSample() const override { return first; }
    std::int64_t GetDataLastSample() const override { return last; }
    std::int64_t GetSectionStart() const override { return sectionStart; }
    std::int64_t GetSectionEnd() const override { return sectionEnd; }
    bool IsTimeCursorShown(int which) const override { return cursorShown[which & 1]; }
    std::int64_t GetTimeCursor(int which) const override { return cursor[which & 1]; }
    bool IsSearchMarkShown() const override { return searchShown; }
    std::int64_t GetSearchMark() const override { return searchMark; }
    int GetSearchHitCount() const override { return static_cast<int>(hits.size()); }
    std::int64_t GetSearchHistory(int i) const override {
        return i >= 0 && i < GetSearchHitCount() ? hits[static_cast<size_t>(i)] : 0;
    }

    std::int64_t first = 0, last = 0, sectionStart = -100, sectionEnd = -100;
    bool cursorShown[2] = {false, false};
    std::int64_t cursor[2] = {-100, -100};
    bool searchShown = false;
    std::int64_t searchMark = -100;
    std::vector<std::int64_t> hits;
};

class Host : public IDocumentHost {
public:
    Host() { m_previous = SetDocumentHost(this); }
    ~Host() override { SetDocumentHost(m_previous); }
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }
    int GetLogicWaveNotation() const override { return logicNotation; }
    bool IsShiftKeyDown() const override { return false; }
    void PostOpenPendingFile(const CString&) override {}
    int logicNotation = 0;

private:
    IDocumentHost* m_previous = nullptr;
};

// A folder of the test output tree for the calling test.
std::string OutDir();
// Writes and opens a code-1 document; null when it does not open.
std::unique_ptr<CLmtrDoc> OpenCode1(const wavefix::Code1Options& o, const std::string& name);

// The arrays of a logging check script: the file's counts, the scaling of each analog
// channel and one row of raw words per sample.
struct Arrays {
    int count = 0, trigger = 0, analog = 0, logic = 0, paired = 0;
    double dt = 0;
    struct Scale {
        double res, zero, gain, offset;
        int inverted, mode;
    };
    std::vector<Scale> scales;
    std::vector<std::vector<long>> rows;
};

// Reads the arrays a check script wrote; false when the file is short or malformed.
bool ReadArrays(const std::string& path, Arrays& a);
// The samples laid out as a code-1 file stores them behind its header: per sample the
// 16-bit big-endian words of the analog channels (two per channel for pairs), then the
// logic nibbles (two channels per byte, or one byte of both words per channel for pairs).
void PlaceSamples(wavefix::Bytes& file, const wavefix::Code1Options& o, const Arrays& a);
// The arrays' trigger sample and analog scaling written into an opened file's header, with
// the trigger time the check scripts count from (2024-03-15 12:34:56).
void ApplyArrays(CWaveHeadInfo& h, const Arrays& a);

} // namespace logtest
