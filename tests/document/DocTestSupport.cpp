#include "DocTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include "TestCaseDir.h"

namespace doctest {

std::string OutPath(const std::string& name) {
    return TestCaseDir("document") + "/" + name;
}

std::string WriteTemp(const std::string& name, const wavefix::Bytes& bytes) {
    const std::string path = OutPath(name);
    std::filesystem::remove(path);
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

wavefix::Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return wavefix::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
        texts.push_back(r.text.GetString());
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
