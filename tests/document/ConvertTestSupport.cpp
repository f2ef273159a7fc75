#include "ConvertTestSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DocTestSupport.h"
#include "TestPaths.h"

namespace convtest {

std::string ScriptPath(const std::string& name) {
    return (std::filesystem::path(TestSourceDir()) / "tests" / "document" / name).string();
}

int RunCommand(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunPython(const std::string& script, const std::vector<std::string>& args, std::string& out) {
    std::string cmd = "/usr/bin/python3 '" + ScriptPath(script) + "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    return RunCommand(cmd + " 2>&1", out);
}

std::unique_ptr<CLmtrDoc> OpenFixture(const std::string& name, const wavefix::Bytes& bytes) {
    const std::string path = doctest::WriteTemp(name, bytes);
    auto doc = std::make_unique<CLmtrDoc>();
    if (!doc->OnOpenDocument(path.c_str()))
        return nullptr;
    return doc;
}

wavefix::Bytes GpsFile(int samples, int toggleEvery) {
    wavefix::Code14Options o;
    o.usedAnalog = "0000";
    o.dataCount = static_cast<std::uint32_t>(samples);
    wavefix::Bytes bytes = wavefix::WriteCode14File(o);
    for (std::size_t at = 0; at + 512 <= bytes.size(); at += 512) {
        if (std::memcmp(bytes.data() + at, "HX01", 5) != 0)
            continue;
        for (int g = 0; g < 8; ++g) {
            char text[13] = {};
            std::snprintf(text, sizeof text, "1G0%d%02d   %02d", g / 2, g % 2 + 2, 2 * g);
            std::memcpy(bytes.data() + at + 12 * (g + 2), text, 12);
        }
    }
    for (int i = 0; i < samples; ++i) {
        const GpsWords w(35.25 + i * 0.001, 139.5 - i * 0.001, true, (i / toggleEvery) % 2 == 1);
        bytes.insert(bytes.end(), w.b, w.b + 32);
    }
    return bytes;
}

} // namespace convtest
