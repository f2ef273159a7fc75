/*
 * Classifies one-block fixture files through CLmtrDoc::CheckFile and checks the kind number it
 * returns and the one message it shows. Each case is written to its own temp file and checked
 * twice: once with messages on, where a case with a message text must show exactly one message
 * containing it, and once with messages off, where no message may appear and the kind must be the
 * same. Further tests cover missing, short and empty files, paths that are not regular files, and
 * the function text read from the first block.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/LmtrDoc.h"

using doctest::MessageRecorder;
using wavefix::FixtureBlock;

namespace {
// An "HW" block whose model, function and data length sit in fields 2, 4 and 6; callers chain more
// fields onto the returned copy.
FixtureBlock Hw(const char* model, const char* function, long long length) {
    FixtureBlock b("HW");
    b.Field(2, model).Field(4, function).Field(6, length);
    return b;
}
// The whole file is this single block, so CheckFile sees nothing past it.
wavefix::Bytes One(const FixtureBlock& b) {
    wavefix::Bytes out;
    wavefix::AppendBlock(out, b);
    return out;
}

// One row of the table: kind is the exact value CheckFile must return, and message is matched as a
// substring through rec.Saw rather than compared whole.
struct Case {
    const char* name;
    FixtureBlock block;
    int kind;
    const char* message; // part of the message shown, or "" for none
};
} // namespace

TEST(FileClassification, EveryFamilyAndRefusalWithItsMessage) {
    FixtureBlock tpw;
    tpw.Text(0, "TPW").Field(1, 1);
    FixtureBlock tpw2;
    tpw2.Text(0, "TPW").Field(1, 2);
    FixtureBlock tpwx;
    tpwx.Text(0, "TPWX").Field(1, 1);
    FixtureBlock tpwWide; // 2^32 + 1: version 1 only when cut to 32 bits
    tpwWide.Text(0, "TPW").Field(1, "4294967297");
    FixtureBlock tavro("TAVRO5286");
    tavro.Text(17, "MEM").Text(20, "WAVE");
    FixtureBlock tavroNoWave("TAVRO5286");
    tavroNoWave.Text(17, "MEM").Text(20, "DATA");
    FixtureBlock tavroBadFn("TAVRO5286");
    tavroBadFn.Text(17, "XYZ").Text(20, "WAVE");
    // Several rows differ from a neighbour in one field only: model 5541 is refused until field 15
    // reads QJ5541, and model 5813 with field 9 at 58130001 is refused while 58130003 is accepted.
    // The TLW and TLS rows show that a nonzero kind (2 and 3) can still come with the
    // not-a-waveform message.
    const std::vector<Case> cases = {
        {"plain", Hw("5575", "MEM", 10), 1, ""},
        {"empty", Hw("5575", "MEM", 0), 0, "Data length is 0."},
        {"realmem", Hw("5575", "MEM", 0).Field(41, "REAL_MEM"), 4, ""},
        {"model", Hw("9999", "MEM", 10), 0, "This model is unsupported.\n\n9999"},
        {"5541", Hw("5541", "MEM", 10), 0, "unsupported"},
        {"5541qj", Hw("5541", "MEM", 10).Field(15, "QJ5541"), 1, ""},
        {"qj5541", Hw("QJ5541", "MEM", 10), 1, ""},
        {"xyc", Hw("5626", "XYC", 10), 0, "Unsupported function\n\nXYC"},
        {"xyc5762", Hw("5762", "XYC", 10), 1, ""},
        {"fft", Hw("QJ5915", "MEM&FFT", 10), 1, ""},
        {"old", Hw("5813", "MEM", 10).Field(9, "58130001"), 0, "before 5813 V1.03"},
        {"5813", Hw("5813", "MEM", 10).Field(9, "58130003"), 1, ""},
        {"tlw", FixtureBlock("TLW"), 2, "This file is not a waveform file."},
        {"tls", FixtureBlock("TLS"), 3, "This file is not a waveform file."},
        {"tpw", tpw, 1, ""},
        {"tpw2", tpw2, 0, "not a waveform file"},
        {"tpwx", tpwx, 0, "not a waveform file"},
        {"tpwwide", tpwWide, 0, "not a waveform file"},
        {"tavro", tavro, 1, ""},
        {"tavronowave", tavroNoWave, 0, "This model is unsupported."},
        {"tavrofn", tavroBadFn, 0, "Unsupported function"},
        {"hirm", FixtureBlock("HIRM").Field(2, "5626").Field(4, "R_M"), 5, ""},
        {"realidx", FixtureBlock("HIRM").Field(2, "5626").Field(4, "R_M").Field(41, "REAL_IDX"), 7, ""},
        {"realidxmodel", FixtureBlock("HIRM").Field(2, "5575").Field(4, "R_M").Field(41, "REAL_IDX"), 0,
         "unsupported.\n\n5575"},
        {"his", FixtureBlock("HIS").Field(2, "5575").Field(4, "MEM"), 6, ""},
        {"hisfn", FixtureBlock("HIM").Field(2, "5575").Field(4, "REC"), 0, "Unsupported function\n\nREC"},
        {"hirmm", FixtureBlock("HIRMM").Field(2, "5269").Field(4, "RMS"), 8, ""},
        {"hi", FixtureBlock("HI").Field(2, "5813"), 11, ""},
        {"hix", FixtureBlock("HIX").Field(2, "5813"), 0, "not a waveform file"},
        {"junk", FixtureBlock("ABC"), 0, "not a waveform file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = doctest::WriteTemp(std::string(c.name) + ".MEM", One(c.block));
        {
            MessageRecorder rec;
            // With the second argument true, a refusal must be reported as exactly one message.
            EXPECT_EQ(CLmtrDoc::CheckFile(path.c_str(), true, false), c.kind);
            if (*c.message) {
                ASSERT_EQ(rec.texts.size(), 1u);
                EXPECT_TRUE(rec.Saw(c.message)) << rec.texts[0];
            } else {
                EXPECT_TRUE(rec.texts.empty());
            }
        }
        // A fresh recorder, so only messages from the quiet call are counted; the kind must not
        // depend on whether messages are shown.
        MessageRecorder quiet;
        EXPECT_EQ(CLmtrDoc::CheckFile(path.c_str(), false, false), c.kind);
        EXPECT_TRUE(quiet.texts.empty());
    }
}

TEST(FileClassification, MissingAndShortFiles) {
    MessageRecorder rec;
    const std::string missing = doctest::OutPath("nothing.MEM");
    // A missing file gives kind 0 and the open-failure text with the path after a blank line; the
    // two other first-block readers then answer 0 and an empty string.
    EXPECT_EQ(CLmtrDoc::CheckFile(missing.c_str(), true, false), 0);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "Failed to open the file.\n\n" + missing);
    EXPECT_EQ(CLmtrDoc::GetTimebaseCount(missing.c_str()), 0);
    EXPECT_EQ(CLmtrDoc::GetFileFunctionKind(missing.c_str(), nullptr), "");

    // Bytes past a short file's end read as zeros.
    const std::string shortFile = doctest::WriteTemp("short.MEM", wavefix::Bytes{'H', 'W', 0, 0});
    // Only "HW" and two zero bytes: with everything past them read as zeros, the block is refused
    // as kind 0.
    EXPECT_EQ(CLmtrDoc::CheckFile(shortFile.c_str(), true, false), 0);
    const std::string empty = doctest::WriteTemp("empty.MEM", {});
    // An empty file is refused too; messages are off here, so none is checked.
    EXPECT_EQ(CLmtrDoc::CheckFile(empty.c_str(), false, false), 0);
}

// Only a regular file can be a recording: a FIFO, a folder and a device are refused as not
// a waveform file at once (a FIFO without a writer must not hold the caller in its open),
// and neither opening nor the other readers of the first block wait on them.
TEST(FileClassification, AnythingButARegularFileIsNotAWaveformFile) {
    const std::string fifo = doctest::OutPath("pipe.MEM");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = doctest::OutPath("folder.MEM");
    std::filesystem::create_directories(folder);
    // /dev/zero is a device that never reaches an end, so reading it through would not stop on its
    // own.
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        MessageRecorder rec;
        EXPECT_EQ(CLmtrDoc::CheckFile(path.c_str(), true, false), 0);
        ASSERT_EQ(rec.texts.size(), 1u);
        EXPECT_EQ(rec.texts[0], "This file is not a waveform file.\n\n" + path);
        EXPECT_EQ(CLmtrDoc::GetTimebaseCount(path.c_str()), 0);
        EXPECT_EQ(CLmtrDoc::GetFileFunctionKind(path.c_str(), nullptr), "");
        CLmtrDoc doc;
        // Opening must fail at once as well, not block on the FIFO or read the device.
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    }
    ::unlink(fifo.c_str());
}

TEST(FileClassification, FunctionKindTexts) {
    // Set to a value no file gives, so the test can see each call overwrite it, even with an empty
    // string.
    CString sub = "untouched";
    const std::string hw = doctest::WriteTemp("f.MEM", One(Hw("5575", "REC", 10).Field(15, "SUBFN")));
    EXPECT_EQ(CLmtrDoc::GetFileFunctionKind(hw.c_str(), &sub), "REC");
    EXPECT_EQ(sub, "SUBFN");
    FixtureBlock tavro("TAVRO5286");
    // Five letters in the function field, yet only the first three come back ("RMS"), and a TAVRO
    // block leaves the sub-function empty.
    tavro.Text(17, "RMSxx");
    const std::string t = doctest::WriteTemp("t.MEM", One(tavro));
    EXPECT_EQ(CLmtrDoc::GetFileFunctionKind(t.c_str(), &sub), "RMS");
    EXPECT_EQ(sub, "");
    // The three characters end at a NUL like every other field.
    FixtureBlock shortFn("TAVRO5286");
    shortFn.Text(17, "RM");
    const std::string ts = doctest::WriteTemp("ts.MEM", One(shortFn));
    EXPECT_EQ(CLmtrDoc::GetFileFunctionKind(ts.c_str(), &sub), CString("RM"));
    // A TLW block has no function text, so the result is empty.
    const std::string other = doctest::WriteTemp("o.MEM", One(FixtureBlock("TLW")));
    EXPECT_EQ(CLmtrDoc::GetFileFunctionKind(other.c_str(), &sub), "");
}
