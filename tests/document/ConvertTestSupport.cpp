/*
 * Finds the Python checkers beside these tests, runs a shell command and collects what it prints,
 * and opens fixture bytes as a document. RunPython quotes the script and each argument and sends
 * stderr into stdout, so RunCommand captures both in one string.
 */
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
    // Reads until end of stream, so the whole output is collected before the child is waited on.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int status = ::pclose(p);
    // A child ended by a signal, or a failed wait, returns -1, the same as a popen that could not
    // start.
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
    // A fixture that fails to open yields null rather than a half-loaded document.
    if (!doc->OnOpenDocument(path.c_str()))
        return nullptr;
    return doc;
}

} // namespace convtest
