// A conversion's output takes its name only when it is whole. Written over files of the same
// names: a full disk in the middle of the rows, and a recording that changes on disk while it
// is read, leave those files byte for byte and no other file beside them; a finished
// conversion replaces them; a confirmed Cancel keeps the rows written so far under the
// name, except for the binary extract, whose cut-off copy would not match its header; an end
// of the work without asking (the run ends) keeps nothing of the rows.
//
// What the user is told: the temporary of a failed output is gone while the message shows; a
// target written in place that the full disk cut short is named so after "The disk is full.";
// a read-only target is named read-only; and a COMTRADE pair opens both files before either
// is cut, so a data file that cannot be made leaves the configuration written in place as it
// was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "FolderContents.h"
#include "OtherUser.h"
#include "ScopedMount.h"
#include "WriteLimit.h"
#include "document/ConvertDrivers.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"

using namespace convtest;
namespace fs = std::filesystem;

namespace {

const std::string kEarlier = "an earlier output of this name";

using Driver = std::function<bool(CLmtrDoc&, const ConvertOptions&)>;

struct Writer {
    const char* name;
    bool gps; // the GPS fixture (NMEA, KML) or the code-1 recording
    Driver run;
    std::vector<const char*> outputs;
    bool rows;            // written row by row (KML holds the trigger position alone)
    bool cancelKeepsRows;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"CSV", false, [](CLmtrDoc& d, const ConvertOptions& o) { return DoCsvConvert(d, o); }, {"out.csv"}, true, true},
        {"COMTRADE", false, [](CLmtrDoc& d, const ConvertOptions& o) { return DoComtradeConvert(d, o); },
         {"out.cfg", "out.dat"}, true, true},
        {"binary extract", false, [](CLmtrDoc& d, const ConvertOptions& o) { return DoExtractBinaryFile(d, o); },
         {"out.mem"}, true, false},
        {"NMEA", true, [](CLmtrDoc& d, const ConvertOptions& o) { return DoNmeaConvert(d, o); }, {"out.nmea"}, true, true},
        {"KML", true, [](CLmtrDoc& d, const ConvertOptions& o) { return DoKmlConvert(d, o); }, {"out.kml"}, false, false},
    };
    return writers;
}

using testfiles::Names;
using testfiles::Read;

// A recording of 3000 samples (code 1, or code 14 with GPS words) alone in a folder of its
// own, opened; outputs go beside it.
struct Recording {
    doctest::TestHost host;
    Services services;
    std::unique_ptr<CLmtrDoc> doc;
    fs::path dir;
    std::string source;

    // In the test's own folder, or below `base` (a folder another user reaches).
    Recording(const Writer& w, const std::string& tag, const std::string& base = {}) {
        host.autoLoad = false;
        dir = base.empty() ? fs::path(doctest::OutPath(tag)) : fs::path(base) / tag;
        fs::remove_all(dir);
        fs::create_directories(dir);
        wavefix::Code1Options o;
        o.dataCount = 3000;
        const wavefix::Bytes bytes = w.gps ? GpsFile(3000, 10) : wavefix::WriteCode1File(o);
        source = (dir / "rec.bin").string();
        wavefix::WriteBytesToFile(source, bytes);
        if (!base.empty()) {
            // The other user reads the recording whatever the umask.
            ::chmod(dir.c_str(), 0755);
            ::chmod(source.c_str(), 0644);
        }
        doc = std::make_unique<CLmtrDoc>();
        if (!doc->OnOpenDocument(source.c_str()))
            doc.reset();
    }
    ConvertOptions Options(const Writer& w) const {
        ConvertOptions o;
        o.outputPath = (dir / w.outputs[0]).string().c_str();
        o.CheckAll(true);
        return o;
    }
    void WriteEarlier(const Writer& w) const {
        for (const char* out : w.outputs)
            wavefix::WriteBytesToFile((dir / out).string(), wavefix::Bytes(kEarlier.begin(), kEarlier.end()));
    }
    std::set<std::string> Expected(const Writer& w) const {
        std::set<std::string> names{"rec.bin"};
        names.insert(w.outputs.begin(), w.outputs.end());
        return names;
    }
};

} // namespace

// The disk fills in the middle of the rows (every output file takes at most 64 bytes): the
// user is told once the temporaries are gone (a full disk is not kept full while the message
// waits), and the files of the outputs' names are as they were.
TEST(ConvertWholeOutput, AFullDiskInTheMiddleLeavesTheEarlierFiles) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("full-") + w.name);
        ASSERT_TRUE(s.doc);
        s.WriteEarlier(w);
        doctest::MessageRecorder messages(s.dir.string());
        {
            WriteLimit limit(64);
            EXPECT_FALSE(w.run(*s.doc, s.Options(w)));
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        // The file named is the one that filled: the data file of a pair, written first.
        EXPECT_EQ(messages.texts[0], "The disk is full while writing " + (s.dir / w.outputs.back()).string() + ".");
        EXPECT_EQ(messages.temporariesSeen, std::vector<std::string>{}) << "temporaries while the message shows";
        for (const char* out : w.outputs)
            EXPECT_EQ(Read(s.dir / out), kEarlier) << out;
        EXPECT_EQ(Names(s.dir), s.Expected(w)) << "no temporary and no cut file";
    }
}

// The earlier files have a second name elsewhere, which a replace would part from them, so
// each is written in place. The disk fills in the middle of the first output written (the
// data file of a pair): after "The disk is full while writing ..." the message names that
// file as cut short.
TEST(ConvertWholeOutput, AFullDiskCuttingATargetWrittenInPlaceSaysItIsCutShort) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("in-place-") + w.name);
        ASSERT_TRUE(s.doc);
        s.WriteEarlier(w);
        const fs::path links = s.dir.string() + "-links";
        fs::remove_all(links);
        fs::create_directories(links);
        for (const char* out : w.outputs)
            fs::create_hard_link(s.dir / out, links / out);
        doctest::MessageRecorder messages(s.dir.string());
        {
            WriteLimit limit(64);
            EXPECT_FALSE(w.run(*s.doc, s.Options(w)));
        }
        const fs::path cut = s.dir / w.outputs.back();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "The disk is full while writing " + cut.string() + ".\n\n" + cut.string() +
                                         " was overwritten and is now cut short: what it held before is lost.");
        EXPECT_EQ(Read(cut).size(), 64u) << "what fitted";
        EXPECT_EQ(Read(links / w.outputs.back()), Read(cut)) << "the file itself was written";
        EXPECT_EQ(Names(s.dir), s.Expected(w)) << "no temporary";
        fs::remove_all(links);
    }
}

// A read-only output (mode 444, not the user's to change) is refused with a message that says
// so, before anything is written. The data file of a COMTRADE pair is the one refused, after
// the configuration was opened: that one's temporary is gone too while the message shows.
TEST(ConvertWholeOutput, AReadOnlyTargetIsRefusedAsReadOnly) {
    {
        ScopedOtherUser user;
        if (::geteuid() == 0)
            GTEST_SKIP() << "root cannot act as another user here, and root writes a read-only file";
    }
    const OtherUserFolder other;
    ASSERT_FALSE(other.Path().empty());
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("read-only-") + w.name, other.Path());
        ASSERT_TRUE(s.doc);
        // The other outputs are replaced beside their files: the other user may make files here.
        ASSERT_EQ(::chmod(s.dir.c_str(), 0777), 0);
        s.WriteEarlier(w);
        const fs::path refused = s.dir / w.outputs.back();
        for (const char* out : w.outputs) {
            if (::geteuid() == 0 && s.dir / out != refused) {
                ASSERT_EQ(::chown((s.dir / out).c_str(), 65534, static_cast<gid_t>(-1)), 0);
            }
        }
        ASSERT_EQ(::chmod(refused.c_str(), 0444), 0);
        doctest::MessageRecorder messages(s.dir.string());
        bool converted = true;
        {
            ScopedOtherUser user;
            converted = w.run(*s.doc, s.Options(w));
        }
        EXPECT_FALSE(converted);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  "The file cannot be written: it is read-only, or you have no permission to change it.\n\n" +
                      refused.string());
        EXPECT_EQ(messages.temporariesSeen, std::vector<std::string>{}) << "temporaries while the message shows";
        for (const char* out : w.outputs)
            EXPECT_EQ(Read(s.dir / out), kEarlier) << out;
        EXPECT_EQ(Names(s.dir), s.Expected(w));
    }
}

// On a file system without a free inode no temporary can be made beside the earlier files:
// the user is told the disk is full, and the earlier files stay as they were, alone.
TEST(ConvertWholeOutput, NoFreeInodeIsToldAsAFullDiskAndKeepsTheEarlierFiles) {
    const SmallFileSystem fs(8 << 20, 64);
    if (fs.Path().empty())
        GTEST_SKIP() << fs.Why();
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("no-inode-") + w.name, fs.Path());
        ASSERT_TRUE(s.doc);
        s.WriteEarlier(w);
        ASSERT_TRUE(fs.FillInodes());
        doctest::MessageRecorder messages(s.dir.string());
        EXPECT_FALSE(w.run(*s.doc, s.Options(w)));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "The disk is full while writing " + (s.dir / w.outputs[0]).string() + ".");
        for (const char* out : w.outputs)
            EXPECT_EQ(Read(s.dir / out), kEarlier) << out;
        EXPECT_EQ(Names(s.dir), s.Expected(w));
        s.doc.reset();
        for (const auto& e : fs::directory_iterator(fs.Path()))
            if (e.path().filename().string().rfind("inode-", 0) == 0)
                fs::remove(e.path());
    }
}

// Without a fault every output replaces its earlier file and nothing else stays behind.
TEST(ConvertWholeOutput, AFinishedConversionReplacesTheEarlierFiles) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("done-") + w.name);
        ASSERT_TRUE(s.doc);
        s.WriteEarlier(w);
        doctest::MessageRecorder messages;
        EXPECT_TRUE(w.run(*s.doc, s.Options(w)));
        EXPECT_TRUE(messages.texts.empty());
        for (const char* out : w.outputs) {
            const std::string text = Read(s.dir / out);
            EXPECT_NE(text, kEarlier) << out;
            EXPECT_GT(text.size(), 64u) << out;
        }
        EXPECT_EQ(Names(s.dir), s.Expected(w));
    }
}

// A confirmed Cancel (at the first look, after 1001 rows) keeps the rows written under the
// output's name: the text file is the start of the whole conversion. The binary extract is
// not kept, and its earlier file stays.
TEST(ConvertWholeOutput, ACancelKeepsTheRowsUnderTheName) {
    for (const Writer& w : Writers()) {
        if (!w.rows)
            continue;
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("cancel-") + w.name);
        ASSERT_TRUE(s.doc);
        std::vector<std::string> whole;
        {
            doctest::MessageRecorder messages;
            ASSERT_TRUE(w.run(*s.doc, s.Options(w)));
            for (const char* out : w.outputs)
                whole.push_back(Read(s.dir / out));
        }
        s.WriteEarlier(w);
        FakeProgress progress;
        progress.cancelAtCheck = 1;
        doctest::MessageRecorder messages;
        EXPECT_EQ(w.run(*s.doc, s.Options(w)), w.cancelKeepsRows);
        EXPECT_TRUE(s.doc->m_bConvertCancelled);
        EXPECT_EQ(Names(s.dir), s.Expected(w));
        for (std::size_t k = 0; k < w.outputs.size(); ++k) {
            const std::string kept = Read(s.dir / w.outputs[k]);
            if (!w.cancelKeepsRows) {
                EXPECT_EQ(kept, kEarlier);
                continue;
            }
            EXPECT_NE(kept, kEarlier) << w.outputs[k];
            EXPECT_NE(kept, whole[k]) << w.outputs[k];
            // The rows' file (COMTRADE's data after its configuration) is shorter.
            if (k + 1 == w.outputs.size()) {
                EXPECT_LT(kept.size(), whole[k].size()) << w.outputs[k];
            }
        }
        if (std::string(w.name) == "CSV") {
            const std::string kept = Read(s.dir / "out.csv");
            EXPECT_EQ(whole[0].compare(0, kept.size(), kept), 0) << "the rows written, as written";
            EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n") << "whole rows only";
        }
    }
}

// The work must end in the middle (the run ends: MustEnd), at the first look after 1001
// rows, or while the question of a pressed Cancel is up (which the end answers Cancel): no
// row is kept. The earlier files stay byte for byte, and without them no file takes the
// outputs' names. KML is written without a look, so it is whole or not written at all.
TEST(ConvertWholeOutput, AnInterruptionLeavesTheEarlierFilesOrNone) {
    struct Way {
        const char* name;
        int mustEndAt, cancelAtCheck;
    };
    const Way ways[] = {{"at a look", 1, 0}, {"during the question", 2, 1}};
    for (const Writer& w : Writers()) {
        for (const Way& way : ways) {
            if (way.cancelAtCheck && !w.cancelKeepsRows)
                continue; // no question: a Cancel there keeps nothing anyway
            for (const bool earlier : {true, false}) {
                SCOPED_TRACE(std::string(w.name) + ", " + way.name + (earlier ? ", over earlier files" : ", no earlier file"));
                Recording s(w, std::string("interrupted-") + w.name);
                ASSERT_TRUE(s.doc);
                std::vector<std::string> whole;
                {
                    doctest::MessageRecorder messages;
                    ASSERT_TRUE(w.run(*s.doc, s.Options(w)));
                    for (const char* out : w.outputs) {
                        whole.push_back(Read(s.dir / out));
                        fs::remove(s.dir / out);
                    }
                }
                if (earlier)
                    s.WriteEarlier(w);
                FakeProgress progress;
                progress.mustEndAt = way.mustEndAt;
                progress.cancelAtCheck = way.cancelAtCheck;
                std::vector<std::string> asked;
                const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
                    asked.emplace_back(r.text.GetString());
                    return IDCANCEL; // as every box answers while the run ends
                });
                const bool ok = w.run(*s.doc, s.Options(w));
                SetMessageBoxHandler(previous);
                EXPECT_EQ(ok, !w.rows);
                EXPECT_FALSE(s.doc->m_bConvertCancelled) << "no user's Cancel";
                if (w.rows) {
                    EXPECT_EQ(progress.steps, 1) << "ended at the look that found the end, not a look later";
                }
                const std::vector<std::string> expectQuestion =
                    way.cancelAtCheck ? std::vector<std::string>{"Interrupt processing?"} : std::vector<std::string>{};
                EXPECT_EQ(asked, expectQuestion) << "nothing else said";
                std::set<std::string> names{"rec.bin"};
                for (std::size_t k = 0; k < w.outputs.size(); ++k) {
                    const fs::path out = s.dir / w.outputs[k];
                    if (!w.rows) {
                        EXPECT_EQ(Read(out), whole[k]) << out << ": written whole";
                    } else if (earlier) {
                        EXPECT_EQ(Read(out), kEarlier) << out;
                    } else {
                        EXPECT_FALSE(fs::exists(out)) << out;
                    }
                    if (earlier || !w.rows)
                        names.insert(w.outputs[k]);
                }
                EXPECT_EQ(Names(s.dir), names) << "no temporary and no cut file";
            }
        }
    }
}

// The recording is cut on disk while its rows are written: the rows would read zeros past
// the cut, so nothing of them takes the output's name, and the earlier file stays. The
// temporaries are gone while the change is told.
TEST(ConvertWholeOutput, ARecordingChangedWhileReadLeavesTheEarlierFiles) {
    class CutOnFirstCheck : public FakeProgress {
    public:
        bool CheckCancelButton() override {
            if (checks++ == 0) {
                const int fd = ::open(path.c_str(), O_WRONLY);
                if (fd >= 0) {
                    (void)::ftruncate(fd, 4096);
                    ::close(fd);
                }
            }
            return false;
        }
        std::string path;
    };
    for (const Writer& w : Writers()) {
        if (w.gps)
            continue;
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("changed-") + w.name);
        ASSERT_TRUE(s.doc);
        s.WriteEarlier(w);
        CutOnFirstCheck progress;
        progress.path = s.source;
        doctest::MessageRecorder messages(s.dir.string());
        EXPECT_FALSE(w.run(*s.doc, s.Options(w)));
        EXPECT_GT(progress.checks, 0);
        EXPECT_FALSE(messages.texts.empty()) << "the change is told";
        EXPECT_EQ(messages.temporariesSeen, std::vector<std::string>{}) << "temporaries while the message shows";
        for (const char* out : w.outputs)
            EXPECT_EQ(Read(s.dir / out), kEarlier) << out;
        EXPECT_EQ(Names(s.dir), s.Expected(w));
    }
}

// The COMTRADE pair takes its names together: when the configuration cannot take its name
// after the data file has taken its own, the data file is put back, so the earlier pair
// stays as it was (or no file is left when there was none) and the user is told.
TEST(ConvertWholeOutput, AComtradePairWhoseConfigurationCannotTakeItsNameLeavesBoth) {
    const Writer& w = Writers()[1];
    ASSERT_STREQ(w.name, "COMTRADE");
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "over an earlier pair" : "no earlier pair");
        Recording s(w, std::string("pair-") + (earlier ? "earlier" : "new"));
        ASSERT_TRUE(s.doc);
        if (earlier)
            s.WriteEarlier(w);
        const std::set<std::string> before = Names(s.dir);
        doctest::MessageRecorder messages;
        CReplaceFile::RefuseRenameTo((s.dir / "out.cfg").string().c_str());
        const bool converted = w.run(*s.doc, s.Options(w));
        CReplaceFile::RefuseRenameTo(CString());
        EXPECT_FALSE(converted);
        EXPECT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(Names(s.dir), before);
        if (earlier) {
            for (const char* out : w.outputs)
                EXPECT_EQ(Read(s.dir / out), kEarlier) << out;
        }
    }
}

// As another user, in a folder where no file may be created that holds only that user's
// x.cfg: both files of the pair are open before either is cut, so the data file that cannot
// be made leaves x.cfg (written in place) byte for byte, and the user is told which file
// could not be made and why.
TEST(ConvertWholeOutput, AComtradePairWhoseDataFileCannotBeMadeLeavesTheConfiguration) {
    {
        ScopedOtherUser user;
        if (::geteuid() == 0)
            GTEST_SKIP() << "root cannot act as another user here, and root may create files anywhere";
    }
    const Writer& w = Writers()[1];
    ASSERT_STREQ(w.name, "COMTRADE");
    const OtherUserFolder recordings, outputs;
    ASSERT_FALSE(recordings.Path().empty());
    ASSERT_FALSE(outputs.Path().empty());
    Recording s(w, "pair-source", recordings.Path());
    ASSERT_TRUE(s.doc);
    const fs::path dir = fs::path(outputs.Path()) / "out";
    fs::create_directories(dir);
    const fs::path cfg = dir / "x.cfg";
    wavefix::WriteBytesToFile(cfg.string(), wavefix::Bytes(kEarlier.begin(), kEarlier.end()));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(cfg.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    }
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    ConvertOptions o = s.Options(w);
    o.outputPath = cfg.string().c_str();
    doctest::MessageRecorder messages;
    bool converted = true;
    {
        ScopedOtherUser user;
        converted = DoComtradeConvert(*s.doc, o);
    }
    ::chmod(dir.c_str(), 0755);
    EXPECT_FALSE(converted);
    EXPECT_EQ(Read(cfg), kEarlier) << "the configuration is cut only when its new bytes start";
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "The file cannot be created: you have no permission to create files in the folder " +
                                     dir.string() + ".\n\n" + (dir / "x.dat").string());
    EXPECT_EQ(Names(dir), std::set<std::string>{"x.cfg"});
}

// Every output into a pipe (a reader that keeps it open and never reads, who would hold the
// conversion forever) is refused before a byte goes out: the user is told what the name is,
// and the run goes on.
TEST(ConvertWholeOutput, APipeAsTheTargetIsRefusedBeforeAByteIsWritten) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        Recording s(w, std::string("pipe-") + w.name);
        ASSERT_TRUE(s.doc);
        const fs::path fifo = s.dir / w.outputs[0];
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        doctest::MessageRecorder messages(s.dir.string());
        EXPECT_FALSE(w.run(*s.doc, s.Options(w)));
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "the reader got nothing";
        ::close(reader);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], fifo.string() + " is not a regular file (a pipe); nothing was written.");
        EXPECT_EQ(Names(s.dir), (std::set<std::string>{"rec.bin", w.outputs[0]})) << "nothing else made";
    }
}

// The configuration of a pair is written in place (it has a second name) and the data file
// cannot take its name: the configuration keeps its earlier bytes, so a new one never stands
// beside the earlier data file.
TEST(ConvertWholeOutput, AComtradeConfigurationWrittenInPlaceWaitsForItsDataFile) {
    const Writer& w = Writers()[1];
    ASSERT_STREQ(w.name, "COMTRADE");
    Recording s(w, "held-configuration");
    ASSERT_TRUE(s.doc);
    s.WriteEarlier(w);
    const fs::path links = s.dir.string() + "-links";
    fs::remove_all(links);
    fs::create_directories(links);
    fs::create_hard_link(s.dir / "out.cfg", links / "out.cfg");
    doctest::MessageRecorder messages(s.dir.string());
    CReplaceFile::RefuseRenameTo((s.dir / "out.dat").string().c_str());
    EXPECT_FALSE(w.run(*s.doc, s.Options(w)));
    CReplaceFile::RefuseRenameTo("");
    EXPECT_EQ(Read(s.dir / "out.cfg"), kEarlier);
    EXPECT_EQ(Read(s.dir / "out.dat"), kEarlier);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].find("cut short"), std::string::npos) << messages.texts[0];
    EXPECT_EQ(Names(s.dir), s.Expected(w)) << "no temporary";
}
