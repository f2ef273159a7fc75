// A recording that changes on disk while it is open (cut short, rewritten in place with
// another recording's bytes, deleted) is converted by no writer: each refuses with the
// message that names the file, leaves no output file and writes nothing to the recording.
// A recording whose header announces more samples than its file holds converts the samples
// it holds and says how many.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/AppServices.h"
#include "document/ConvertDrivers.h"
#include "document/CsvColumns.h"
#include "header/WaveHeadInfo.h"

using namespace convtest;

namespace {
// The text the user is told for a file that changed on disk, or that is gone from its path,
// as the string table has it.
bool IsChangedMessage(const std::string& text, const std::string& path) {
    return text.rfind(path + "\nThis file was changed on disk by another program", 0) == 0;
}
bool IsDeletedMessage(const std::string& text, const std::string& path) {
    return text.rfind(path + "\nThis file was deleted or moved away by another program", 0) == 0;
}

// Gives the recording an old time, so that a change made at once cannot fall in the same
// tick of the file system's clock.
void AgeFile(const std::string& path) {
    const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

enum class Change { Cut, Rewritten, Deleted };

// The change, made through a descriptor of its own as another program would.
void MakeChange(Change change, const std::string& path, const wavefix::Bytes& other) {
    switch (change) {
    case Change::Cut: {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        ASSERT_EQ(::ftruncate(fd, st.st_size / 2), 0);
        ::close(fd);
        break;
    }
    case Change::Rewritten: {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
        ::close(fd);
        break;
    }
    case Change::Deleted: ASSERT_EQ(::unlink(path.c_str()), 0); break;
    }
}

using Driver = std::function<bool(CLmtrDoc&, const ConvertOptions&)>;

struct Writer {
    const char* name;
    bool gps; // the GPS fixture (NMEA, KML) or the code-1 recording
    Driver run;
    std::vector<const char*> outputs; // the files the writer would create
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"CSV", false, [](CLmtrDoc& d, const ConvertOptions& o) { return DoCsvConvert(d, o); }, {"out.csv"}},
        {"COMTRADE", false, [](CLmtrDoc& d, const ConvertOptions& o) { return DoComtradeConvert(d, o); },
         {"out.cfg", "out.dat"}},
        {"binary extract", false, [](CLmtrDoc& d, const ConvertOptions& o) { return DoExtractBinaryFile(d, o); },
         {"out.mem"}},
        {"NMEA", true, [](CLmtrDoc& d, const ConvertOptions& o) { return DoNmeaConvert(d, o); }, {"out.nmea"}},
        {"KML", true, [](CLmtrDoc& d, const ConvertOptions& o) { return DoKmlConvert(d, o); }, {"out.kml"}},
    };
    return writers;
}

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
} // namespace

TEST(FileChangedOnDisk, NoWriterConvertsARecordingThatChangedOnDisk) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    FakeProgress progress;
    // Two recordings of each fixture with the same size and other samples.
    wavefix::Code1Options ramp, sine;
    ramp.dataCount = sine.dataCount = 2000;
    sine.pattern = wavefix::Pattern::Sine;
    const wavefix::Bytes code1 = wavefix::WriteCode1File(ramp), code1Other = wavefix::WriteCode1File(sine);
    const wavefix::Bytes gps = GpsFile(40, 10), gpsOther = GpsFile(40, 3);
    ASSERT_EQ(code1.size(), code1Other.size());
    ASSERT_EQ(gps.size(), gpsOther.size());
    ASSERT_NE(code1, code1Other);
    ASSERT_NE(gps, gpsOther);

    for (const Writer& w : Writers()) {
        for (const Change change : {Change::Cut, Change::Rewritten, Change::Deleted}) {
            SCOPED_TRACE(std::string(w.name) + ", " +
                         (change == Change::Cut ? "cut" : change == Change::Rewritten ? "rewritten" : "deleted"));
            const std::string path = doctest::WriteTemp("changed.bin", w.gps ? gps : code1);
            AgeFile(path);
            CLmtrDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
            EXPECT_FALSE(doc.IsFileCutOnDisk());
            // The recording is read as opened, so that a mapping in use is what changes.
            (void)doc.GetChannelValue(0, 5, 0);
            MakeChange(change, path, w.gps ? gpsOther : code1Other);
            EXPECT_TRUE(doc.IsFileCutOnDisk());
            const bool exists = change != Change::Deleted;
            const wavefix::Bytes onDisk = exists ? doctest::ReadAll(path) : wavefix::Bytes{};

            ConvertOptions o;
            o.sourcePath = path.c_str();
            o.outputPath = (Folder(path) + w.outputs[0]).c_str();
            o.CheckAll(true);
            for (const char* out : w.outputs)
                ::unlink((Folder(path) + out).c_str());
            doctest::MessageRecorder messages;
            EXPECT_FALSE(w.run(doc, o));
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_TRUE(exists ? IsChangedMessage(messages.texts[0], path)
                               : IsDeletedMessage(messages.texts[0], path))
                << messages.texts[0];
            for (const char* out : w.outputs)
                EXPECT_FALSE(doctest::FileExists(Folder(path) + out)) << out;
            if (exists)
                EXPECT_EQ(doctest::ReadAll(path), onDisk) << "the recording was written";
            else
                EXPECT_FALSE(doctest::FileExists(path));
        }
    }
}

// A rewrite in place that keeps the size and puts the modification time back still moves the
// inode's change time: with another header it is a change, and once the change is seen the
// readers answer 0. A new mode moves the change time too and is no change.
TEST(FileChangedOnDisk, ARewriteThatPutsTheTimeBackIsSeenAndAModeChangeIsNot) {
    doctest::TestHost host;
    host.autoLoad = false;
    wavefix::Code1Options opened, other;
    opened.dataCount = other.dataCount = 2000;
    other.pattern = wavefix::Pattern::Sine;
    other.title = "Second title";
    const wavefix::Bytes bytes = wavefix::WriteCode1File(opened), otherBytes = wavefix::WriteCode1File(other);
    ASSERT_EQ(bytes.size(), otherBytes.size());
    const WORD first = static_cast<WORD>(wavefix::PatternValue(wavefix::Pattern::Ramp, 0, 5));
    ASSERT_NE(first, 0);
    for (const bool rewrite : {true, false}) {
        SCOPED_TRACE(rewrite ? "rewritten, time put back" : "mode changed");
        const std::string path = doctest::WriteTemp("timeback.bin", bytes);
        AgeFile(path);
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(doc.GetAnalogRaw(0, 0, 5, 0, 0, false, false), first);
        // Past the file clock's tick of the open, so that the change time can move.
        struct stat before, now;
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        do {
            doctest::WriteTemp("clock.bin", {1});
            ASSERT_EQ(::stat(Folder(path).append("clock.bin").c_str(), &now), 0);
        } while (now.st_ctim.tv_sec == before.st_ctim.tv_sec && now.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        if (rewrite) {
            ASSERT_EQ(::pwrite(fd, otherBytes.data(), otherBytes.size(), 0), static_cast<ssize_t>(otherBytes.size()));
            ASSERT_EQ(::futimens(fd, std::array<struct timespec, 2>{before.st_atim, before.st_mtim}.data()), 0);
        } else {
            ASSERT_EQ(::fchmod(fd, 0400), 0);
        }
        ::close(fd);
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        ASSERT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(now.st_size, before.st_size);
        EXPECT_EQ(doc.SeeFileChanged(), rewrite);
        EXPECT_EQ(doc.GetAnalogRaw(0, 0, 5, 0, 0, false, false), rewrite ? 0 : first);
        EXPECT_EQ(doc.GetDataBase(0) == nullptr, rewrite);
        ::chmod(path.c_str(), 0644);
    }
}

// The file is cut while the rows are written (the mapping then reads zeros past the cut):
// the text written so far is not kept as if it were the recording.
TEST(FileChangedOnDisk, ACutDuringTheConversionRemovesTheOutput) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    class CutOnFirstCheck : public FakeProgress {
    public:
        bool CheckCancelButton() override {
            if (checks++ == 0)
                MakeChange(Change::Cut, path, {});
            return false;
        }
        std::string path;
    } progress;
    wavefix::Code1Options o1;
    o1.dataCount = 5000;
    for (const Writer& w : Writers()) {
        if (w.gps || std::string(w.name) == "binary extract")
            continue;
        const std::string path = doctest::WriteTemp("cutlater.bin", wavefix::WriteCode1File(o1));
        progress.path = path;
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        SCOPED_TRACE(w.name);
        progress.checks = 0;
        ConvertOptions o;
        o.outputPath = (Folder(path) + w.outputs[0]).c_str();
        o.CheckAll(true);
        doctest::MessageRecorder messages;
        EXPECT_FALSE(w.run(doc, o));
        EXPECT_GT(progress.checks, 0) << "the rows were under way";
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(IsChangedMessage(messages.texts[0], path)) << messages.texts[0];
        for (const char* out : w.outputs)
            EXPECT_FALSE(doctest::FileExists(Folder(path) + out)) << out;
    }
}

// A recording whose header announces more samples than the file holds opens with the
// samples it holds: its conversions write those rows, and say how many of how many.
TEST(FileChangedOnDisk, AShortRecordingConvertsTheSamplesItHoldsAndSaysHowMany) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    FakeProgress progress;
    wavefix::Code1Options o1;
    o1.dataCount = 64;
    wavefix::Bytes bytes = wavefix::WriteCode1File(o1);
    const std::size_t record = static_cast<std::size_t>(wavefix::Code1RecordSize(o1));
    const std::size_t header = bytes.size() - 64 * record;
    const std::int64_t held = 40;
    bytes.resize(header + static_cast<std::size_t>(held) * record + record / 2); // and half a record
    const std::string path = doctest::WriteTemp("short.bin", bytes);
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(doc.IsFileCutOnDisk()) << "short from the start, not changed while open";
    const std::string told = "The file holds only " + std::to_string(held) + " of the 64 samples";

    {
        const std::string csv = Folder(path) + "short.csv";
        ConvertOptions o;
        o.outputPath = csv.c_str();
        o.CheckAll(true);
        o.timeNotation = kCsvPoint;
        doctest::MessageRecorder messages;
        ASSERT_TRUE(DoCsvConvert(doc, o));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind(told, 0), 0u) << messages.texts[0];
        // The rows after the title line: one per sample held, numbered 0 .. held - 1.
        const auto b = doctest::ReadAll(csv);
        const std::string text(b.begin(), b.end());
        const std::size_t title = text.find("\"Point\"");
        ASSERT_NE(title, std::string::npos);
        std::int64_t rows = 0;
        for (std::size_t p = text.find("\r\n", title) + 2; p < text.size(); p = text.find("\r\n", p) + 2)
            ++rows;
        EXPECT_EQ(rows, held);
        EXPECT_NE(text.find("\r\n" + std::to_string(held - 1) + ","), std::string::npos);
    }
    {
        const std::string cfg = Folder(path) + "short.cfg";
        ConvertOptions o;
        o.outputPath = cfg.c_str();
        o.CheckAll(true);
        doctest::MessageRecorder messages;
        ASSERT_TRUE(DoComtradeConvert(doc, o));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind(told, 0), 0u) << messages.texts[0];
        // One data line per sample held (the file ends with its end-of-file mark).
        const auto b = doctest::ReadAll(Folder(path) + "short.dat");
        const std::string dat(b.begin(), b.end());
        std::int64_t lines = 0;
        for (std::size_t p = 0; p < dat.size(); p = dat.find('\n', p) + 1) {
            lines += dat[p] != '\x1a';
            if (dat.find('\n', p) == std::string::npos)
                break;
        }
        EXPECT_EQ(lines, held);
        EXPECT_NE(dat.find("\r\n" + std::to_string(held) + ","), std::string::npos) << "the last sample held";
    }
}
