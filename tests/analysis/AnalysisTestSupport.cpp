/*
 * Builds the analysis tests' fixture documents and records their message boxes. OpenDoc writes
 * bytes into the per-test output folder and opens them through CLmtrDoc. Code1Doc asks the fixture
 * writer for a code-1 file sized for the samples, overwrites each record's leading bytes, then
 * hands the result to OpenDoc. MessageRecorder installs its own message-box handler for its
 * lifetime and puts the earlier one back when destroyed.
 */
#include "AnalysisTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>
#include "TestCaseDir.h"

namespace antest {

std::string OutDir() {
    return TestCaseDir("analysis");
}

std::unique_ptr<CLmtrDoc> OpenDoc(const std::string& name, const wavefix::Bytes& bytes) {
    const std::string path = OutDir() + "/" + name;
    // Clears any file already at the path before writing; a failed write or a failed open gives
    // nullptr, never a half-opened document.
    std::filesystem::remove(path);
    if (!wavefix::WriteBytesToFile(path, bytes))
        return nullptr;
    auto doc = std::make_unique<CLmtrDoc>();
    if (!doc->OnOpenDocument(path.c_str()))
        return nullptr;
    return doc;
}

std::unique_ptr<CLmtrDoc> Code1Doc(const std::string& name, const std::vector<std::int16_t>& side0,
                                   const std::vector<std::int16_t>& side1, const std::vector<std::uint8_t>& nibbles) {
    // A non-empty side1 picks REC with two values and a nibble byte per record; otherwise MEM
    // keeps the nibble in the high half of the third byte.
    const bool env = !side1.empty();
    wavefix::Code1Options o;
    o.function = env ? "REC" : "MEM";
    o.usedAnalog = "1000000000000000";
    o.usedLogic = "1000";
    o.dataCount = static_cast<std::uint32_t>(side0.size());
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    const std::size_t rec = static_cast<std::size_t>(wavefix::Code1RecordSize(o));
    // Records fill the tail of the file: 10 samples with 5-byte records start 50 bytes before the
    // end.
    const std::size_t data = bytes.size() - rec * side0.size();
    for (std::size_t i = 0; i < side0.size(); ++i) {
        std::uint8_t* r = bytes.data() + data + rec * i;
        // Big-endian, via uint16 so the shift is defined for negatives: -2 becomes bytes FF, FE.
        r[0] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(side0[i]) >> 8);
        r[1] = static_cast<std::uint8_t>(side0[i]);
        // Samples past the end of nibbles get 0.
        const std::uint8_t nib = i < nibbles.size() ? nibbles[i] : 0;
        if (env) {
            r[2] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(side1[i]) >> 8);
            r[3] = static_cast<std::uint8_t>(side1[i]);
            r[4] = nib;
        } else {
            r[2] = static_cast<std::uint8_t>(nib << 4);
        }
    }
    return OpenDoc(name, bytes);
}

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
        texts.push_back(r.text.GetString());
        // An answer of -1 or below defers to the default answer for the box's type.
        return answer >= 0 ? answer : DefaultMessageBoxAnswer(r.type);
    });
}

MessageRecorder::~MessageRecorder() { SetMessageBoxHandler(m_previous); }

} // namespace antest
