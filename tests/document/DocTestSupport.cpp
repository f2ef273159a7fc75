/*
 * Gives each test its own files under the "document" case folder and captures message boxes. While
 * a MessageRecorder lives, its handler stores each box's text, notes the hidden ".part" files in a
 * watched folder at that moment, and answers with the default button. The destructor reinstates
 * the handler it replaced, so recorders must end in reverse order of creation.
 */
#include "DocTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <gtest/gtest.h>
#include "TestCaseDir.h"

namespace doctest {

std::string OutPath(const std::string& name) {
    return TestCaseDir("document") + "/" + name;
}

std::string WriteTemp(const std::string& name, const wavefix::Bytes& bytes) {
    const std::string path = OutPath(name);
    // Any file already at the path is removed before the bytes are written.
    std::filesystem::remove(path);
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

wavefix::Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return wavefix::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MessageRecorder::MessageRecorder(std::string watchedFolder) {
    m_previous = SetMessageBoxHandler([this, folder = std::move(watchedFolder)](const MessageBoxRequest& r) {
        texts.push_back(r.text.GetString());
        if (!folder.empty()) {
            std::error_code ec;
            // The error_code overload leaves a missing folder as an empty scan instead of throwing
            // inside the handler.
            for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
                const std::string name = e.path().filename().string();
                // A match needs more than five characters, a leading dot and a ".part" ending.
                if (name.size() > 5 && name[0] == '.' && name.compare(name.size() - 5, 5, ".part") == 0)
                    temporariesSeen.push_back(name);
            }
        }
        return DefaultMessageBoxAnswer(r.type);
    });
}

MessageRecorder::~MessageRecorder() { SetMessageBoxHandler(m_previous); }

bool MessageRecorder::Saw(const std::string& part) const {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace doctest
