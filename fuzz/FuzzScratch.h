#pragma once
// What the fuzzers that go through files share: the input written to a scratch file of this
// process (removed again when done with it), and a document host that loads and saves no
// settings and answers every message box with Cancel.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "document/DocumentHost.h"
#include "platform/base/MessageBox.h"

class FuzzScratchFile {
public:
    // /tmp/lm_fuzz_<tag>_<pid><suffix> holding the bytes; ok() false when it cannot be written.
    FuzzScratchFile(const char* tag, const char* suffix, const std::uint8_t* data, std::size_t size)
        : m_path("/tmp/lm_fuzz_" + std::string(tag) + "_" + std::to_string(::getpid()) + suffix) {
        if (std::FILE* f = std::fopen(m_path.c_str(), "wb")) {
            m_ok = std::fwrite(data, 1, size, f) == size;
            m_ok = std::fclose(f) == 0 && m_ok;
        }
    }
    ~FuzzScratchFile() { std::remove(m_path.c_str()); }
    FuzzScratchFile(const FuzzScratchFile&) = delete;
    FuzzScratchFile& operator=(const FuzzScratchFile&) = delete;

    bool ok() const { return m_ok; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    bool m_ok = false;
};

inline void InstallQuietDocumentHost() {
    struct Host : IDocumentHost {
        bool GetAutoLoadSetting() const override { return false; }
        bool GetAutoSaveSetting() const override { return false; }
        int GetLogicWaveNotation() const override { return 0; }
        bool IsShiftKeyDown() const override { return false; }
        void PostOpenPendingFile(const CString&) override {}
    };
    static Host host;
    SetDocumentHost(&host);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDCANCEL; });
}
