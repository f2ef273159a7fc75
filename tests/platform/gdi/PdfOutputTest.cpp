// A PDF job and an SVG file reach their files through the write layer: a write that fails
// (a full disk, made by the layer's write limit or by a real file system that fills) fails
// the job, leaves the earlier file byte for byte and no temporary, and the error is there
// for the caller to tell. A PDF written whole is what the printer's own PDF output made:
// read back with poppler's pdfinfo and pdftoppm and compared with a PDF that a QPainter
// draws straight on a QPrinter.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include "CommandOutput.h"
#include "FolderContents.h"
#include "GdiTestUtil.h"
#include "OtherUser.h"
#include "WriteLimit.h"
#include "platform/base/FileException.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/CSvgDC.h"

namespace fs = std::filesystem;
using lm_test::CommandOutput;
using lm_test::PdfPageCount;

namespace {

// A fresh folder below the run's scratch folder, removed with what it holds.
class Folder {
public:
    Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/pdf-XXXXXX";
        if (::mkdtemp(name.data()))
            m_path = name;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

using testfiles::Names;
using testfiles::Read;

// Whether the file holds `bytes`, said without printing a hundred kilobytes when it does not.
::testing::AssertionResult Holds(const std::string& path, const std::string& bytes) {
    const std::string now = Read(path);
    if (now == bytes)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << " holds " << now.size() << " bytes beginning \"" << now.substr(0, 8)
           << "\", not the " << bytes.size() << " it held";
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The earlier file that a failed job must leave as it was: 100,000 bytes that no PDF holds.
std::string EarlierBytes() {
    std::mt19937 gen(66);
    std::string s(100000, '\0');
    for (char& c : s)
        c = static_cast<char>(gen());
    return s;
}

// Pages of `lines` random lines each (their numbers do not compress much, so the size of the
// PDF grows with them) and a filled block.
int PrintPages(CPrinterDC& dc, int pages, int lines) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> x(0, dc.GetDeviceCaps(HORZRES) - 1);
    std::uniform_int_distribution<int> y(0, dc.GetDeviceCaps(VERTRES) - 1);
    if (dc.StartDoc("lines") <= 0)
        return -1;
    for (int p = 0; p < pages; ++p) {
        if (dc.StartPage() <= 0)
            return -1;
        dc.FillSolidRect(1000, 1000, 2000, 1000, RGB(0, 0, 0));
        for (int i = 0; i < lines; ++i) {
            dc.MoveTo(x(gen), y(gen));
            dc.LineTo(x(gen), y(gen));
        }
        if (dc.EndPage() <= 0)
            return -1;
    }
    return dc.EndDoc();
}

// Page sizes as pdfinfo gives them ("595 x 842 pts (A4)"), page by page.
std::vector<std::string> PageSizes(const std::string& pdf) {
    std::vector<std::string> out;
    std::istringstream in(CommandOutput("pdfinfo -f 1 -l 99 '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(" size: ");
        if (line.rfind("Page ", 0) == 0 && at != std::string::npos)
            out.push_back(line.substr(line.find_first_not_of(' ', at + 6)));
    }
    return out;
}

std::string InfoField(const std::string& pdf, const std::string& field) {
    std::istringstream in(CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t at = line.find_first_not_of(' ', field.size() + 1);
            return at == std::string::npos ? std::string() : line.substr(at);
        }
    return "<none>";
}

// Page `page` (from 1) rendered at 30 dpi.
QImage Render(const std::string& pdf, int page) {
    const std::string png = pdf + "-page" + std::to_string(page);
    const std::string cmd = "pdftoppm -r 30 -png -singlefile -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " '" + pdf + "' '" + png + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return {};
    return QImage(QString::fromStdString(png + ".png"));
}

// The pixels where two renderings differ by more than a shade.
int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 8)
                ++n;
    return n;
}

// Unmounts a tmpfs when the test ends.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& where, const char* size) : m_where(where) {
        fs::create_directories(where);
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", where.c_str(), "tmpfs", 0,
                                                (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    std::string m_where;
    bool m_mounted = false;
};

} // namespace

// A disk that fills at the first byte, in the middle of the pages or at the very end: the
// job fails, the earlier PDF stays byte for byte, no temporary is left, and the error names
// the file.
TEST(PdfOutput, AWriteThatFailsKeepsTheEarlierFile) {
    EnsureGuiApp();
    Folder dir;
    ASSERT_FALSE(dir.Path().empty());
    // The size of the whole PDF, written without a limit.
    const std::string whole = dir.File("whole.pdf");
    ASSERT_GT(PrintPages(*CPrinterDC::ForPdf(whole.c_str()), 6, 3000), 0);
    const std::int64_t size = static_cast<std::int64_t>(fs::file_size(whole));
    ASSERT_GT(size, 2 * 64 * 1024) << "the pages are written while the job goes on";
    fs::remove(whole);

    const std::string earlier = EarlierBytes();
    const std::string pdf = dir.File("print.pdf");
    const struct {
        const char* when;
        std::int64_t limit;
    } cases[] = {{"at the first byte", 0},
                 {"in the middle of the pages", size / 2},
                 {"at the end", size - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        WriteBytes(pdf, earlier);
        auto dc = CPrinterDC::ForPdf(pdf.c_str());
        {
            WriteLimit limit(c.limit);
            EXPECT_LE(PrintPages(*dc, 6, 3000), 0);
        }
        EXPECT_TRUE(Holds(pdf, earlier));
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"print.pdf"});
        const CFileException* e = dc->GetLastFileError();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_strFileName, CString(pdf.c_str()));
        EXPECT_FALSE(dc->IsLastFileCut());
        // The next job of the same context writes the file whole.
        EXPECT_GT(PrintPages(*dc, 1, 10), 0);
        EXPECT_EQ(dc->GetLastFileError(), nullptr);
        EXPECT_EQ(PdfPageCount(pdf), 1);
    }
}

// A file system that really fills (a small tmpfs; only root may mount one): the earlier PDF
// stays byte for byte and the folder holds nothing else.
TEST(PdfOutput, AFullFileSystemKeepsTheEarlierFile) {
    EnsureGuiApp();
    Folder dir;
    ASSERT_FALSE(dir.Path().empty());
    SmallFileSystem small(dir.File("small"), "160k");
    if (!small.Mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (only root may, where mounts are allowed)";
    const std::string pdf = dir.File("small/print.pdf");
    const std::string earlier = EarlierBytes();
    WriteBytes(pdf, earlier);
    ASSERT_TRUE(Holds(pdf, earlier)) << "the earlier file fits";
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    EXPECT_LE(PrintPages(*dc, 6, 3000), 0);
    EXPECT_TRUE(Holds(pdf, earlier));
    EXPECT_EQ(Names(dir.File("small")), std::set<std::string>{"print.pdf"});
    const CFileException* e = dc->GetLastFileError();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    EXPECT_NE(std::string(e->GetErrorMessage().GetString()).find("disk is full"),
              std::string::npos);
}

// A PDF written in place (a folder where the user may not create the temporary) that the
// disk cuts short: the job fails and says that the file is cut, for the caller's message.
// Root writes as "nobody", whom the folder's mode holds back as it holds back its owner.
TEST(PdfOutput, AFileWrittenInPlaceAndCutShortIsSaidToBeCut) {
    EnsureGuiApp();
    OtherUserFolder shared;
    if (shared.Path().empty())
        GTEST_SKIP() << "no folder that another user reaches";
    const std::string pdf = shared.File("print.pdf");
    WriteBytes(pdf, EarlierBytes());
    ASSERT_EQ(::chmod(pdf.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0555), 0);
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    {
        ScopedOtherUser other;
        WriteLimit limit(1000);
        EXPECT_LE(PrintPages(*dc, 1, 10), 0);
    }
    const CFileException* e = dc->GetLastFileError();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    EXPECT_TRUE(dc->IsLastFileCut());
    EXPECT_EQ(fs::file_size(pdf), 1000u) << "written in place as far as the disk took it";
    EXPECT_EQ(Names(shared.Path()), std::set<std::string>{"print.pdf"});
}

// A file the layer refuses fails StartDoc with the refusal at hand, and writes nothing.
TEST(PdfOutput, ARefusedFileFailsTheStartWithItsError) {
    EnsureGuiApp();
    Folder dir;
    const std::string pdf = dir.File("no-such-folder/print.pdf");
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    EXPECT_LE(dc->StartDoc("refused"), 0);
    const CFileException* e = dc->GetLastFileError();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::folderNotFound);
    EXPECT_EQ(e->m_strFileName, CString(dir.File("no-such-folder").c_str()));
    EXPECT_TRUE(Names(dir.Path()).empty());
}

// The PDF a job writes is the one the printer's own PDF output wrote for the same pages: the
// same page count and sizes (a page takes the orientation the printer has when it begins, so
// a turn inside page 2 shows from page 3 on), the title, and the same drawing at the same
// places. The printer's page range and copy count leave every painted page written once, as
// they did.
TEST(PdfOutput, AWholePdfIsWhatThePrintersOwnOutputDrew) {
    EnsureGuiApp();
    Folder dir;
    ASSERT_FALSE(dir.Path().empty());
    const auto setUp = [](QPrinter& printer, const std::string& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setCopyCount(2);
        QPageRanges ranges;
        ranges.addPage(2);
        printer.setPageRanges(ranges);
    };
    // Blocks of grey and colour that move from page to page, in device units.
    const auto blocks = [](int page) {
        struct Block {
            QRect r;
            QColor c;
        };
        return std::vector<Block>{{QRect(600 + 900 * page, 800, 2400, 1200), Qt::black},
                                  {QRect(3000, 3000 + 700 * page, 1500, 3000), QColor(0, 120, 255)},
                                  {QRect(200, 6000, 7000, 400), QColor(200, 0, 0)}};
    };
    constexpr int kPages = 3;

    const std::string reference = dir.File("reference.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, reference);
        printer.setDocName("job title");
        QPainter p;
        ASSERT_TRUE(p.begin(&printer));
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) {
                ASSERT_TRUE(printer.newPage());
            }
            if (page == 1)
                printer.setPageOrientation(QPageLayout::Landscape);
            for (const auto& b : blocks(page))
                p.fillRect(b.r, b.c);
        }
        ASSERT_TRUE(p.end());
    }

    const std::string pdf = dir.File("job.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        setUp(printer, pdf);
        CPrinterDC dc(&printer);
        ASSERT_GT(dc.StartDoc("job title"), 0);
        for (int page = 0; page < kPages; ++page) {
            ASSERT_GT(dc.StartPage(), 0);
            if (page == 1) {
                printer.setPageOrientation(QPageLayout::Landscape);
                dc.ResetDC();
            }
            for (const auto& b : blocks(page))
                dc.FillSolidRect(b.r.x(), b.r.y(), b.r.width(), b.r.height(),
                                 RGB(b.c.red(), b.c.green(), b.c.blue()));
            ASSERT_GT(dc.EndPage(), 0);
        }
        ASSERT_GT(dc.EndDoc(), 0);
        EXPECT_EQ(dc.GetLastFileError(), nullptr);
    }

    EXPECT_EQ(PdfPageCount(reference), kPages);
    EXPECT_EQ(PdfPageCount(pdf), kPages);
    const std::vector<std::string> sizes = PageSizes(pdf);
    EXPECT_EQ(sizes, PageSizes(reference));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0], "595 x 842 pts (A4)"); // 210 x 297 mm in whole points
    EXPECT_EQ(sizes[1], "595 x 842 pts (A4)"); // turned inside the page
    EXPECT_EQ(sizes[2], "842 x 595 pts (A4)");
    EXPECT_EQ(InfoField(pdf, "Title"), "job title");
    EXPECT_EQ(InfoField(pdf, "Title"), InfoField(reference, "Title"));
    EXPECT_EQ(InfoField(pdf, "Creator"), InfoField(reference, "Creator"));
    for (int page = 1; page <= kPages; ++page) {
        SCOPED_TRACE(page);
        const QImage mine = Render(pdf, page), theirs = Render(reference, page);
        ASSERT_FALSE(mine.isNull());
        ASSERT_FALSE(theirs.isNull());
        EXPECT_EQ(DifferentPixels(mine, theirs), 0);
        // Both show the drawing at all: the black block is 2 by 1 inches.
        int dark = 0;
        for (int y = 0; y < mine.height(); ++y)
            for (int x = 0; x < mine.width(); ++x)
                dark += qGray(mine.pixel(x, y)) < 60;
        EXPECT_GT(dark, 60 * 30 * 9 / 10);
    }
}

// An SVG file is written through the layer too: a failed write leaves the earlier file.
TEST(Svg, AFailedWriteKeepsTheEarlierFile) {
    EnsureGuiApp();
    Folder dir;
    const std::string path = dir.File("figure.svg");
    const std::string earlier = EarlierBytes();
    WriteBytes(path, earlier);
    {
        WriteLimit limit(100);
        CSvgDC dc(path.c_str(), 340, 240);
        dc.FillSolidRect(10, 10, 100, 50, RGB(0, 0, 0));
        EXPECT_FALSE(dc.Close());
    }
    EXPECT_TRUE(Holds(path, earlier));
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"figure.svg"});
    {
        CSvgDC dc(path.c_str(), 340, 240);
        dc.FillSolidRect(10, 10, 100, 50, RGB(0, 0, 0));
        EXPECT_TRUE(dc.Close());
    }
    EXPECT_NE(Read(path).find("<svg"), std::string::npos);
}
