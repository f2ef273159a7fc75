#pragma once
// Shared helpers of the document tests: files in the test output folder, a recorder of
// message boxes, and a document host whose settings a test sets.
#include <string>
#include <vector>

#include "document/DocumentHost.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"

namespace doctest {

// A path in the test output folder, unique to the calling test and `name`.
std::string OutPath(const std::string& name);
std::string WriteTemp(const std::string& name, const wavefix::Bytes& bytes);
bool FileExists(const std::string& path);
wavefix::Bytes ReadAll(const std::string& path);

// Records every message box while alive and answers with its default button. Given a
// folder, it also notes the hidden temporaries of outputs (".name.XXXXXX.part") that lie
// there while a box shows.
class MessageRecorder {
public:
    explicit MessageRecorder(std::string watchedFolder = {});
    ~MessageRecorder();
    std::vector<std::string> texts;
    std::vector<std::string> temporariesSeen;
    bool Saw(const std::string& part) const;

private:
    MessageBoxHandler m_previous;
};

class TestHost : public IDocumentHost {
public:
    TestHost() { m_previous = SetDocumentHost(this); }
    ~TestHost() override { SetDocumentHost(m_previous); }
    bool GetAutoLoadSetting() const override { return autoLoad; }
    bool GetAutoSaveSetting() const override { return autoSave; }
    int GetLogicWaveNotation() const override { return logicNotation; }
    bool IsShiftKeyDown() const override { return shift; }
    void PostOpenPendingFile(const CString& path) override { pending.push_back(path.GetString()); }

    bool autoLoad = true, autoSave = true, shift = false;
    int logicNotation = 0;
    std::vector<std::string> pending;

private:
    IDocumentHost* m_previous = nullptr;
};

} // namespace doctest
