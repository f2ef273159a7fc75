#pragma once
// Running the independent checkers the tests read their results back with (poppler's
// pdfinfo and pdftotext, Python scripts): the standard output of a shell command, and the
// page count of a PDF file.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lm_test {

// What the command writes to its standard output; empty when it cannot be started.
inline std::string CommandOutput(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The page count pdfinfo reports, or -1 when the file is no PDF.
inline int PdfPageCount(const std::string& pdf) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

} // namespace lm_test
