// The views' print commands on the engine's own dialogs: a time-axis and an X-Y view print
// to PDF through CDetailPrintDlg (started from the application's printer record), write
// their pages as metafiles through its "&Meta files..." button and preview their first page,
// all headless; the PDF and the metafiles are read back with poppler and emf2svg-conv and
// must agree. The X-Y view's large print offers no metafiles.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CommandOutput.h"
#include "ViewPrintSource.h"
#include "WriteLimit.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/ViewPrintJob.h"
#include "print/ui/PrintDialogs.h"
#include "print/ui/PrintUi.h"
#include "views/wave/WaveViewHarness.h"
#include "views/xy/XyViewHarness.h"
#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/DemoFolder.h"

namespace fs = std::filesystem;
using lm_test::CommandOutput;
using lm_test::PdfPageCount;

namespace {

// The engine's dialogs on the print-dialog hook and an application printer record, for the
// time of a test; the record starts on a PDF file.
struct EngineDialogs {
    CPrintDialogData record;
    std::string emfBase;
    int emfAsked = 0;
    EngineDialogs(const std::string& pdf, const std::string& emf) : emfBase(emf) {
        record.pdfPath = pdf.c_str();
        SetPrinterRecordAccess([this] { return record; }, [this](const CPrintDialogData& d) { record = d; });
        InstallViewPrintDialogs([this](const CString& suggested, CString& path) {
            ++emfAsked;
            EXPECT_FALSE(suggested.IsEmpty());
            path = emfBase.c_str();
            return true;
        });
    }
    ~EngineDialogs() {
        SetPrintDialogHandler(nullptr);
        SetPrinterRecordAccess(nullptr, nullptr);
    }
};

// What the detail dialog showed when it opened.
struct DialogSeen {
    int opened = 0;
    CString pdfPath;
    int rangeKinds = -1;
    bool rangeKindEnabled = false, metaEnabled = false;
};

// Answers the detail dialog with Print or with "&Meta files...".
ModalAnswer AnswerDetail(DialogSeen& seen, bool metaFiles) {
    return ModalAnswer([&seen, metaFiles](CDialog& d) {
        auto* p = dynamic_cast<CDetailPrintDlg*>(&d);
        EXPECT_TRUE(p) << "the detail print asks the engine's dialog";
        if (!p) return IDCANCEL;
        ++seen.opened;
        p->GetDlgItemText(CPrinterPartDlg::IDC_PDF_PATH, seen.pdfPath);
        seen.rangeKinds = p->Combo(CDetailPrintDlg::IDC_RANGE_KIND)->GetCount();
        seen.rangeKindEnabled = p->GetDlgItem(CDetailPrintDlg::IDC_RANGE_KIND)->IsWindowEnabled();
        seen.metaEnabled = p->GetDlgItem(CDetailPrintDlg::IDC_META_FILES)->IsWindowEnabled();
        p->ClickButton(metaFiles ? CDetailPrintDlg::IDC_META_FILES : IDOK);
        return IDCANCEL;
    });
}

// The page's header line as pdftotext lays it out, cut into words.
std::vector<std::string> HeaderWords(const std::string& pdf) {
    const std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    const size_t at = text.find("Trigger:");
    std::vector<std::string> words;
    if (at == std::string::npos) return words;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The metafiles of a job, in page order (base(1).emf, ... or base.emf for one page).
std::vector<fs::path> Metafiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".emf") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The PDF and the metafiles of one job agree: as many metafiles as PDF pages, and the first
// page's header words (trigger time, interval, file name) in the first metafile's drawing.
void ExpectReadBacksAgree(const std::string& pdf, const fs::path& emfDir) {
    const int pages = PdfPageCount(pdf);
    const std::vector<fs::path> emfs = Metafiles(emfDir);
    ASSERT_GE(pages, 1);
    EXPECT_EQ(static_cast<int>(emfs.size()), pages);
    ASSERT_FALSE(emfs.empty());
    const std::vector<std::string> words = HeaderWords(pdf);
    ASSERT_GE(words.size(), 3u) << "no header line in " << pdf;
    const std::string svg = (emfDir / "page1.svg").string();
    ASSERT_EQ(std::system(("emf2svg-conv -i '" + emfs.front().string() + "' -o '" + svg + "' 2>/dev/null").c_str()), 0);
    const std::string drawn = CommandOutput("cat '" + svg + "'");
    for (const std::string& w : words)
        if (w.find_first_of("<>&") == std::string::npos) { EXPECT_NE(drawn.find(w), std::string::npos) << w; }
}

// Saturated pixels: the traces, not frames, grid and text.
int ColouredPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.hsvSaturation() > 120 && c.value() > 100;
        }
    return n;
}

// The full-scale values of the channel lines ("100V  fs"), in physical units.
std::vector<double> FullScales(const std::string& pdf) {
    const std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    std::vector<double> out;
    for (size_t at = text.find(" fs"); at != std::string::npos; at = text.find(" fs", at + 3)) {
        size_t b = at;
        while (b > 0 && text[b - 1] == ' ') --b;
        size_t a = b;
        while (a > 0 && text[a - 1] != ' ') --a;
        std::string v = text.substr(a, b - a);
        // A value carries its unit; a bare number is another text the layout put there.
        if (v.empty() || !std::isalpha(static_cast<unsigned char>(v.back()))) continue;
        while (!v.empty() && std::isalpha(static_cast<unsigned char>(v.back())) && v.back() != 'm' && v.back() != 'k' &&
               v.back() != 'u')
            v.pop_back();  // the unit
        double scale = 1;
        if (!v.empty() && (v.back() == 'm' || v.back() == 'k' || v.back() == 'u')) {
            scale = v.back() == 'm' ? 1e-3 : v.back() == 'k' ? 1e3 : 1e-6;
            v.pop_back();
        }
        out.push_back(std::atof(v.c_str()) * scale);
    }
    return out;
}

// Four sine channels of 4000 samples in a time-axis view of 1000 x 600.
bool OpenFourSines(wavetest::ViewHarness& h, const char* name) {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 4000;
    o.pattern = wavefix::Pattern::Sine;
    return h.Open(wavetest::WriteFixture(name, wavefix::WriteCode1File(o)), 1000, 600);
}

} // namespace

// The time-axis view: Ctrl+Shift+P asks CDetailPrintDlg, which starts from the printer
// record and offers "Section" for the shown cursor A; the PDF goes where the record says.
// "&Meta files..." asks the metafile path and writes the same pages as metafiles, and no
// PDF. Ctrl+Shift+V previews the first page, portrait, with the traces on it; the view is
// a print job until the preview closes.
TEST(ViewPrint, TimeAxisPrintsPreviewsAndWritesMetafilesThroughTheEngineDialogs) {
    SetProfileStore(nullptr);
    wavetest::ViewHarness h;
    ASSERT_TRUE(OpenFourSines(h, "viewprint.mem"));
    h.view.Marks().timeShown[1][0] = true;
    h.view.Marks().SetTimeCursor(0, 300);
    h.Composed();
    CPrtGraph engine;
    ViewPrintSource<CWaveView> source;
    source.view = &h.view;
    engine.SetViewSource(&source);
    CWaveView::SetPrintEngine(&engine);

    const fs::path dir = wavetest::ProcessTempDir("lm_viewprint_wave");
    fs::create_directories(dir);
    const std::string pdf = (dir / "wave.pdf").string();
    EngineDialogs dialogs(pdf, (dir / "wave").string());
    DialogSeen seen;
    {
        ModalAnswer answer = AnswerDetail(seen, false);
        h.view.SendMessage(WM_COMMAND, 33409, 0);
    }
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.pdfPath, CString(pdf.c_str()));
    EXPECT_EQ(seen.rangeKinds, 3);
    EXPECT_FALSE(h.view.IsPrintJob());
    ASSERT_TRUE(fs::exists(pdf)) << engine.GetErrorText().GetString();
    EXPECT_EQ(dialogs.record.pdfPath, CString(pdf.c_str()));

    const std::string pdfCopy = (dir / "wave-pages.pdf").string();
    fs::rename(pdf, pdfCopy);
    {
        ModalAnswer answer = AnswerDetail(seen, true);
        h.view.SendMessage(WM_COMMAND, 33409, 0);
    }
    EXPECT_EQ(dialogs.emfAsked, 1);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(engine.IsEmfOutput());
    ExpectReadBacksAgree(pdfCopy, dir);

    h.view.SendMessage(WM_COMMAND, 33410, 0);
    CPreviewView* preview = CPreviewView::GetOpen();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(h.view.IsPrintJob());
    const QImage* page = preview->GetPageImage(1);
    ASSERT_TRUE(page);
    page->save(QString::fromStdString(wavetest::OutputPath("wave-detail-preview.png")));
    EXPECT_GT(page->height(), page->width());
    EXPECT_GT(ColouredPixels(*page), 500);
    preview->Close();
    EXPECT_FALSE(h.view.IsPrintJob());
    EXPECT_FALSE(h.view.IsPrintPreview());
    CWaveView::SetPrintEngine(nullptr);
}

// A detail print to a PDF on a disk that fills: the job tells it with the write's own
// message, shown once the temporary is gone, and the earlier PDF stays byte for byte.
TEST(ViewPrint, APdfOnAFullDiskIsToldAndKeepsTheEarlierFile) {
    SetProfileStore(nullptr);
    wavetest::ViewHarness h;
    ASSERT_TRUE(OpenFourSines(h, "viewprint-full.mem"));
    h.Composed();
    CPrtGraph engine;
    ViewPrintSource<CWaveView> source;
    source.view = &h.view;
    engine.SetViewSource(&source);
    CWaveView::SetPrintEngine(&engine);

    const fs::path dir = wavetest::ProcessTempDir("lm_viewprint_full") / "out";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string pdf = (dir / "print.pdf").string();
    std::string earlier;
    for (int i = 0; earlier.size() < 100000; ++i)
        earlier += "earlier page " + std::to_string(i) + "\n";
    std::ofstream(pdf, std::ios::binary) << earlier;
    const auto names = [&dir] {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.insert(e.path().filename().string());
        return out;
    };
    struct Box {
        std::string text;
        UINT type;
        std::set<std::string> names;  // the folder while the box shows
    };
    std::vector<Box> boxes;
    struct Boxes {
        MessageBoxHandler old;
        ~Boxes() { SetMessageBoxHandler(old); }
    } restore{SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.push_back({r.text.GetString(), r.type, names()});
        return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    })};
    EngineDialogs dialogs(pdf, (dir / "wave").string());
    DialogSeen seen;
    {
        WriteLimit full(1000);
        ModalAnswer answer = AnswerDetail(seen, false);
        h.view.SendMessage(WM_COMMAND, 33409, 0);
    }
    EXPECT_EQ(seen.opened, 1);
    EXPECT_FALSE(h.view.IsPrintJob());
    CWaveView::SetPrintEngine(nullptr);
    EXPECT_EQ(names(), std::set<std::string>{"print.pdf"});
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == earlier)
        << "the earlier PDF was replaced";
    std::vector<Box> errors;
    for (const Box& b : boxes)
        if ((b.type & MB_ICONMASK) == MB_ICONERROR) errors.push_back(b);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("disk is full"), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find(pdf), std::string::npos) << errors[0].text;
    EXPECT_EQ(errors[0].names, std::set<std::string>{"print.pdf"}) << "the temporary is gone before the message";
}

// The X-Y view: the detail dialog greys its range section (a built-in layout prints the
// whole synthesis range), prints to PDF, writes metafiles that agree with it and previews.
// Above a million graph samples "&Meta files..." is off.
TEST(ViewPrint, XyPrintsPreviewsAndWritesMetafilesThroughTheEngineDialogs) {
    SetProfileStore(nullptr);
    const fs::path dir = wavetest::ProcessTempDir("lm_viewprint_xy");
    fs::create_directories(dir);
    const std::string pdf = (dir / "xy.pdf").string();
    {
        xytest::XyHarness h;
        ASSERT_TRUE(h.Open(xytest::WriteFixture("viewprint-xy.MEM", wavefix::WriteCode1File(xytest::SineOptions(2000)))));
        h.Composed();
        CPrtGraph engine;
        PrintSettings s;
        s.GridFlagXY = 1;
        engine.SetSettings(s);
        ViewPrintSource<CXyView> source;
        source.view = &h.view;
        engine.SetViewSource(&source);
        CXyView::SetPrintEngine(&engine);
        EngineDialogs dialogs(pdf, (dir / "xy").string());
        DialogSeen seen;
        {
            ModalAnswer answer = AnswerDetail(seen, false);
            h.view.SendMessage(WM_COMMAND, 33409, 0);
        }
        EXPECT_EQ(seen.opened, 1);
        EXPECT_FALSE(seen.rangeKindEnabled);
        EXPECT_TRUE(seen.metaEnabled);
        ASSERT_TRUE(fs::exists(pdf)) << engine.GetErrorText().GetString();
        const std::string pdfCopy = (dir / "xy-pages.pdf").string();
        fs::rename(pdf, pdfCopy);
        {
            ModalAnswer answer = AnswerDetail(seen, true);
            h.view.SendMessage(WM_COMMAND, 33409, 0);
        }
        EXPECT_FALSE(fs::exists(pdf));
        ExpectReadBacksAgree(pdfCopy, dir);

        h.view.SendMessage(WM_COMMAND, 33410, 0);
        CPreviewView* preview = CPreviewView::GetOpen();
        ASSERT_TRUE(preview);
        const QImage* page = preview->GetPageImage(1);
        ASSERT_TRUE(page);
        page->save(QString::fromStdString(xytest::OutputPath("xy-detail-preview.png")));
        EXPECT_GT(ColouredPixels(*page), 100);
        preview->Close();
        CXyView::SetPrintEngine(nullptr);
    }
    {
        // 500,001 samples on two shown graphs: a large print.
        xytest::XyHarness h;
        ASSERT_TRUE(h.Open(xytest::WriteFixture("viewprint-large.MEM", wavefix::WriteCode1File(xytest::SineOptions(500001)))));
        int shown = 0;
        for (int g = 0; g < 16; ++g) {
            XyGraphSetting* r = h.view.XyGraphAt(g);
            if (r && g < 2) r->shown = true;
            if (r) shown += r->shown;
        }
        ASSERT_EQ(shown, 2);
        ASSERT_EQ(h.view.GetRangeEnd() - h.view.GetRangeStart() + 1, 500001);
        CPrtGraph engine;
        CXyView::SetPrintEngine(&engine);
        EngineDialogs dialogs(pdf, (dir / "large").string());
        DialogSeen seen;
        {
            ModalAnswer answer([&](CDialog& d) {
                seen.metaEnabled = d.GetDlgItem(CDetailPrintDlg::IDC_META_FILES)->IsWindowEnabled();
                return IDCANCEL;
            });
            h.view.SendMessage(WM_COMMAND, 33409, 0);
        }
        EXPECT_FALSE(seen.metaEnabled);
        EXPECT_FALSE(fs::exists(pdf));
        CXyView::SetPrintEngine(nullptr);
    }
}

namespace {
// The view's detail print (Ctrl+Shift+P) into a PDF file; false when no file was written.
bool DetailPrintToPdf(wavetest::ViewHarness& h, const std::string& pdf) {
    CPrtGraph engine;
    ViewPrintSource<CWaveView> source;
    source.view = &h.view;
    engine.SetViewSource(&source);
    CWaveView::SetPrintEngine(&engine);
    fs::remove(pdf);
    PrintDialogHandler old = SetPrintDialogHandler([&](PrintDialogRequest& r) {
        r.info->m_pd.pdfPath = pdf.c_str();
        return true;
    });
    h.view.SendMessage(WM_COMMAND, 33409, 0);
    SetPrintDialogHandler(old);
    CWaveView::SetPrintEngine(nullptr);
    return fs::exists(pdf);
}
} // namespace

// The channel lines of a detail print give each channel's full scale in physical units:
// ten divisions of the range the header gives the channel (the demo recording's channels
// have ranges of 1 V to 10 V per division and print at x1).
TEST(ViewPrint, TimeAxisFullScaleIsTenDivisionsOfTheChannelRange) {
    SetProfileStore(nullptr);
    const fs::path dir = wavetest::ProcessTempDir("lm_viewprint_demo");
    fs::create_directories(dir);
    ASSERT_TRUE(wavefix::WriteDemoFolder(dir.string()));
    wavetest::ViewHarness h;
    ASSERT_TRUE(h.Open((dir / wavefix::kDemoMainFile).string(), 1000, 600));
    h.Composed();
    const std::string pdf = (dir / "demo.pdf").string();
    ASSERT_TRUE(DetailPrintToPdf(h, pdf));
    std::vector<double> expected;
    const CWaveHeadInfo& head = h.doc.GetHead(0);
    for (int ch = 0; ch < 16; ++ch)
        if (head.GetRangePerDiv(ch) > 0) expected.push_back(10 * head.GetRangePerDiv(ch));
    const std::vector<double> printed = FullScales(pdf);
    ASSERT_GE(printed.size(), 4u);
    for (double v : printed) {
        bool found = false;
        for (double e : expected) found = found || std::fabs(v - e) <= 1e-3 * e;
        EXPECT_TRUE(found) << v << " fs is no channel's ten divisions";
    }
}

// The layouts whose samples lie in bytes print their full scales as the others do: the
// value the view's graph spans (resolution x twice the inverse of the item's display gain),
// times the page's divisions over the screen's - for the analog channels of a code-11 recording (data kind 4) and the counters of a code-14
// recording (kind 7). A value scale read as counts printed millivolts for a 10 V range.
TEST(ViewPrint, ByteLayoutFullScalesAreTheViewsValueSpan) {
    SetProfileStore(nullptr);
    struct Case {
        const char* name;
        int kind;
        wavefix::Bytes bytes;
        bool pulses;
    };
    wavefix::Code11Options o11;
    o11.dataCount = 400;
    o11.usedCalc = "0000";  // the analog inputs alone
    wavefix::Code14Options o14;
    o14.dataCount = 400;
    o14.pulses.resize(2);
    o14.pulses[1].channel = 1;
    o14.pulses[0].resolution = "0.5", o14.pulses[0].countsPerDiv = 250;
    o14.pulses[1].resolution = "2", o14.pulses[1].countsPerDiv = 40;
    const Case cases[] = {{"fs11", 4, wavefix::WriteCode11File(o11), false},
                          {"fs14", 7, wavefix::WriteCode14File(o14), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wavetest::ViewHarness h;
        ASSERT_TRUE(h.Open(wavetest::WriteFixture(std::string(c.name) + ".mem", c.bytes), 1000, 600));
        h.Composed();
        const CWaveHeadInfo& head = h.doc.GetHead(0);
        ASSERT_EQ(CPrtGraph::PrintDataKindOf(&head), c.kind);
        // The code-14 fixture's analog channels carry no resolution: its counters alone.
        if (c.pulses)
            for (int i = 0; i < h.view.GetAnaItemCount(); ++i) h.view.GetItem(kAnaKind, 0, i)->shown = 0;
        const int kind = c.pulses ? kPlsKind : kAnaKind;
        std::vector<double> span;
        for (int i = 0; i < h.view.GetItemCount(kind, 0); ++i) {
            const DisplayItem* it = h.view.GetItem(kind, 0, i);
            const int ch = static_cast<int>(it->channel);
            const double res = c.pulses ? head.GetPulseResolution(0, ch) : head.GetResolution(0, ch);
            ASSERT_GT(std::fabs(it->gain), 0.0);
            span.push_back(2 * res / std::fabs(it->gain));
        }
        ASSERT_FALSE(span.empty());
        if (c.pulses) { EXPECT_NEAR(span[0], 1250, 1e-6); }  // 0.5 a count, 250 counts a division
        const std::string pdf = wavetest::OutputPath((std::string(c.name) + ".pdf").c_str());
        ASSERT_TRUE(DetailPrintToPdf(h, pdf));
        const std::vector<double> printed = FullScales(pdf);
        ASSERT_GE(printed.size(), span.size());
        // The page's graph has 10 or 20 divisions, the screen's 5, 10 or 20: every printed
        // full scale is the same one of those ratios of a channel's screen span.
        std::vector<bool> seen(span.size());
        double ratio = 0;
        for (double v : printed) {
            bool ok = false;
            for (size_t k = 0; k < span.size(); ++k)
                for (double n : {0.5, 1.0, 2.0, 4.0})
                    if (std::fabs(v - n * span[k]) <= 1e-3 * n * span[k] && (ratio == 0 || ratio == n))
                        ok = true, seen[k] = true, ratio = n;
            EXPECT_TRUE(ok) << v << " fs is not what a channel's graph spans";
        }
        for (size_t k = 0; k < span.size(); ++k) EXPECT_TRUE(seen[k]) << span[k] << " not printed";
    }
}
