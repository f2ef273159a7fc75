#pragma once
// Helpers of the conversion tests: run a Python checker and read its output, record the
// progress calls, open a fixture as a document.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/AppServices.h"
#include "common/ByteOrder.h"
#include "document/ConvertProgress.h"
#include "document/LmtrDoc.h"
#include "fixtures/GpsRecordingWriter.h"
#include "fixtures/WaveFileWriter.h"

namespace convtest {

// Runs /usr/bin/python3 with the script beside this file; the exit code and stdout.
int RunPython(const std::string& script, const std::vector<std::string>& args, std::string& out);
int RunCommand(const std::string& command, std::string& out);
std::string ScriptPath(const std::string& name);

// The application's services that the writers ask: the text separator (a test may change
// it) and the decimal point.
class Services : public IAppServices {
public:
    Services() { m_prev = SetAppServices(this); }
    ~Services() override { SetAppServices(m_prev); }
    char GetCsvSeparator() const override { return sep; }
    char GetDecimalChar() const override { return '.'; }
    char sep = ',';

private:
    IAppServices* m_prev = nullptr;
};

class FakeProgress : public IConvertProgress {
public:
    FakeProgress() { m_previous = SetConvertProgress(this); }
    ~FakeProgress() override { SetConvertProgress(m_previous); }
    void Begin() override { ++begins; }
    void End() override { ++ends; }
    void StepIt() override { ++steps; }
    bool CheckCancelButton() override { return ++checks >= cancelAtCheck && cancelAtCheck > 0; }
    bool MustEnd() override { return ++endAsks >= mustEndAt && mustEndAt > 0; }
    int begins = 0, ends = 0, steps = 0, checks = 0, endAsks = 0;
    int cancelAtCheck = 0; // 0: never
    int mustEndAt = 0;     // the ask of MustEnd from which on the work must end; 0: never
private:
    IConvertProgress* m_previous = nullptr;
};

// Opens `bytes` written to a file named `name` in the test's folder.
std::unique_ptr<CLmtrDoc> OpenFixture(const std::string& name, const wavefix::Bytes& bytes);

// Eight big-endian words of one fix, and a code-14 file of `samples` of them (the fixture
// writer's).
using GpsWords = wavefix::GpsFixWords;
inline wavefix::Bytes GpsFile(int samples, int toggleEvery) { return wavefix::WriteGpsRecording(samples, toggleEvery); }

} // namespace convtest
