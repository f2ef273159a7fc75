#pragma once
// Helpers of the conversion tests: run a Python checker and read its output, record the
// progress calls, open a fixture as a document.
#include <memory>
#include <string>
#include <vector>

#include "document/ConvertProgress.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"

namespace convtest {

// Runs /usr/bin/python3 with the script beside this file; the exit code and stdout.
int RunPython(const std::string& script, const std::vector<std::string>& args, std::string& out);
int RunCommand(const std::string& command, std::string& out);
std::string ScriptPath(const std::string& name);

class FakeProgress : public IConvertProgress {
public:
    FakeProgress() { m_previous = SetConvertProgress(this); }
    ~FakeProgress() override { SetConvertProgress(m_previous); }
    void Begin() override { ++begins; }
    void End() override { ++ends; }
    void StepIt() override { ++steps; }
    bool CheckCancelButton() override { return ++checks >= cancelAtCheck && cancelAtCheck > 0; }
    int begins = 0, ends = 0, steps = 0, checks = 0;
    int cancelAtCheck = 0; // 0: never
private:
    IConvertProgress* m_previous = nullptr;
};

// Opens `bytes` written to a file named `name` in the test's folder.
std::unique_ptr<CLmtrDoc> OpenFixture(const std::string& name, const wavefix::Bytes& bytes);

} // namespace convtest
