#pragma once
// Helpers of the analysis tests: fixture documents in the test output folder, a recorder
// of message boxes, and a fake time-axis view.
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisView.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/MessageBox.h"

namespace antest {

// A folder in the test output tree unique to the calling test.
std::string OutDir();
std::unique_ptr<CLmtrDoc> OpenDoc(const std::string& name, const wavefix::Bytes& bytes);
// A one-channel code-1 document whose analog samples (and logic nibbles of logic channel
// 0) are the given values; `pairs` makes an envelope file with second values `side1`.
std::unique_ptr<CLmtrDoc> Code1Doc(const std::string& name, const std::vector<std::int16_t>& side0,
                                   const std::vector<std::int16_t>& side1 = {},
                                   const std::vector<std::uint8_t>& nibbles = {});

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<std::string> texts;
    int answer = -1;  // -1: the default button

private:
    MessageBoxHandler m_previous;
};

class FakeView : public IAnalysisView {
public:
    explicit FakeView(CLmtrDoc* doc) : doc(doc) { settings = MakeDefaultCalcSettings(); }
    CLmtrDoc* GetAnalysisDocument() const override { return doc; }
    bool IsAnalogShownInverted(int ch) const override { return inverted; }
    std::int64_t GetDataStart() const override { return dataStart; }
    std::int64_t GetDataEnd() const override { return dataEnd; }
    std::int64_t GetSelectionStart() const override { return selStart; }
    std::int64_t GetSelectionEnd() const override { return selEnd; }
    bool IsSearchMarkShown() const override { return markShown; }
    std::int64_t GetSearchMark() const override { return mark; }
    void SetSearchMark(std::int64_t s) override {
        mark = s;
        markShown = true;
        history.push_back(s);
    }
    void ClearSearchMarks() override {
        history.clear();
        markShown = false;
    }
    void JumpTo(std::int64_t s, int mode) override { jumps.push_back(s); }
    CalcSettings& GetCalcSettings() override { return settings; }

    CLmtrDoc* doc;
    bool inverted = false;
    std::int64_t dataStart = 0, dataEnd = 0, selStart = 0, selEnd = 0, mark = 0;
    bool markShown = false;
    std::vector<std::int64_t> history, jumps;
    CalcSettings settings;
};

} // namespace antest
