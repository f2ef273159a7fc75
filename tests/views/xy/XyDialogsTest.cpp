// The synthesis range dialog and message, and the XY Cursor tool dialog, on a real view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "CommandOutput.h"
#include "XyViewHarness.h"
#include "common/NumberFormat.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "platform/base/Profile.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/StateBackground.h"
#include "views/xy/XyCsrDlg.h"
#include "views/xy/XyGraphDlg.h"
#include "views/xy/XyRangeDlg.h"

using namespace xytest;

namespace {

void Type(CDialog& d, UINT id, const char* text) {
    d.GetDlgItem(id)->SetWindowText(text);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
}
void Leave(CDialog& d, UINT id) { d.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0); }
CString Text(CWnd& d, UINT id) {
    CString t;
    d.GetDlgItem(id)->GetWindowText(t);
    return t;
}
void Spin(CWnd& d, UINT id, int delta) {
    NMUPDOWN nm;
    nm.hdr.idFrom = id;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = delta;
    LRESULT r = 1;
    d.OnNotify(id, reinterpret_cast<LPARAM>(&nm), &r);
    EXPECT_EQ(r, 0);
}

// The view as the active X-Y view of the host.
struct ActiveXyHost : IAppHost {
    CView* view = nullptr;
    CView* GetActiveXyView() const override { return view; }
};

}  // namespace

TEST(XyRange, EditsValidateClampSwapAndTheUpArrowRaises) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("range.MEM", wavefix::WriteCode1File(SineOptions(5000)))));
    CXyRangeDlg dlg;
    dlg.m_min = 0;
    dlg.m_max = 4999;
    dlg.m_origin = -1000;  // a trigger 1000 samples in: shown numbers count from it
    dlg.m_numbers = true;
    dlg.m_start = 1000;
    dlg.m_end = 2000;
    MessageBoxRecorder boxes;
    std::vector<CString> seen;
    bool firstOk = true;
    ModalAnswer answer([&](CDialog& d) {
        seen.push_back(Text(d, CXyRangeDlg::IDC_START));  // "0": index 1000 less the origin
        Type(d, CXyRangeDlg::IDC_START, "#12");
        Leave(d, CXyRangeDlg::IDC_START);
        seen.push_back(Text(d, CXyRangeDlg::IDC_START));  // the "#" removed
        Type(d, CXyRangeDlg::IDC_END, "0");
        // End below start: exchanged at the next validation, which then fails once.
        firstOk = dlg.Validate(false, true);
        seen.push_back(Text(d, CXyRangeDlg::IDC_START) + "|" + Text(d, CXyRangeDlg::IDC_END));
        Type(d, CXyRangeDlg::IDC_END, "999999999999999999999");  // saturates, then the last index
        Leave(d, CXyRangeDlg::IDC_END);
        seen.push_back(Text(d, CXyRangeDlg::IDC_END));
        Spin(d, CXyRangeDlg::IDC_START_SPIN, 1);
        seen.push_back(Text(d, CXyRangeDlg::IDC_START));
        Type(d, CXyRangeDlg::IDC_START, "x");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // refused with the message
        Type(d, CXyRangeDlg::IDC_START, "5");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], "0");
    EXPECT_EQ(seen[1], "12");
    EXPECT_FALSE(firstOk);
    EXPECT_EQ(seen[2], "0|12");
    EXPECT_EQ(seen[3], "3999");
    EXPECT_EQ(seen[4], "1");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Enter a numeric value.");
    EXPECT_EQ(dlg.m_start, 1005);
    EXPECT_EQ(dlg.m_end, 4999);
}

TEST(XyRange, AutoApplyPostsOneMessageAfterTheLastKeystrokeAndCancelKeepsIt) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("range2.MEM", wavefix::WriteCode1File(SineOptions(5000)))));
    const std::int64_t oldEnd = h.view.GetRangeEnd();
    CXyRangeDlg dlg;
    dlg.m_max = 4999;
    dlg.m_start = 0;
    dlg.m_end = oldEnd;
    dlg.m_target = &h.view;
    dlg.m_autoApply = true;
    int postedAfterTyping = -1;
    ModalAnswer answer([&](CDialog& d) {
        Type(d, CXyRangeDlg::IDC_START, "1");
        Type(d, CXyRangeDlg::IDC_START, "10");
        Type(d, CXyRangeDlg::IDC_START, "100");
        postedAfterTyping = dlg.m_posted;
        PumpFor(400);  // the 250 ms wait runs out once
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    PumpFor(20);
    EXPECT_EQ(postedAfterTyping, 0);
    EXPECT_EQ(dlg.m_posted, 1);
    EXPECT_EQ(h.view.GetRangeStart(), 100);
    EXPECT_EQ(h.view.GetRangeEnd(), oldEnd);
}

TEST(XyRange, TheMessageWithTheCurrentRangeDoesNothing) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("range3.MEM", wavefix::WriteCode1File(SineOptions(300)))));
    h.view.m_drawLog.clear();
    h.view.SendMessage(WM_XY_SET_RANGE, 0, 299);
    EXPECT_TRUE(h.view.m_drawLog.empty());
    h.view.SendMessage(WM_XY_SET_RANGE, 10, 20);
    ASSERT_EQ(h.view.m_drawLog.size(), 1u);
    EXPECT_EQ(h.view.m_drawLog[0].compose, 0x82);
    EXPECT_EQ(h.view.GetRangeStart(), 10);
}

TEST(XyCsrDlg, ReadingsCopyAllAndTheSpins) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("csr.MEM", wavefix::WriteCode1File(SineOptions(500)))));
    ActiveXyHost host;
    IAppHost* old = SetAppHost(&host);
    CXyCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    // Without an X-Y view every box shows "---" and the labels are empty.
    dlg.Refresh();
    EXPECT_EQ(Text(dlg, 1212), "---");
    EXPECT_EQ(Text(dlg, 1309), "");
    host.view = &h.view;
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        h.view.SetCursorMode(mode, false);
        if (mode == 1) h.view.SetCursorVisible(0, 0, true, false);
        dlg.Refresh();
        const CString text = dlg.BuildCopyAllText();
        int rows = 0;
        for (int i = 0; i < text.GetLength(); ++i) rows += text[i] == '\n' ? 1 : 0;
        EXPECT_EQ(rows, mode == 1 ? 6 : 5);
        if (mode == 2) EXPECT_EQ(Text(dlg, 1212), "---");
        else EXPECT_NE(Text(dlg, 1212), "---");
    }
    // Volt cursors: the up arrow raises cursor A; B-A keeps the distance.
    h.view.SetCursorMode(0, false);
    dlg.Refresh();
    const int a = h.view.GetCursorPos(0, 0), b = h.view.GetCursorPos(0, 1);
    Spin(dlg, 1218, 1);
    EXPECT_EQ(h.view.GetCursorPos(0, 0), a + 1);
    Spin(dlg, 1220, -5);
    EXPECT_EQ(h.view.GetCursorPos(0, 1) - h.view.GetCursorPos(0, 0), b - (a + 1));
    // Trace cursors at the range's end: B-A shifts back and keeps the distance.
    h.view.SetCursorMode(1, false);
    h.view.SetCursorVisible(0, 0, true, false);
    h.view.SetCursorVisible(0, 1, true, false);
    h.view.SetCursorPos(0, 0, 480, false);
    h.view.SetCursorPos(0, 1, 495, false);
    Spin(dlg, 1226, 10);
    EXPECT_EQ(h.view.GetCursorPos(0, 1), 499);
    EXPECT_EQ(h.view.GetCursorPos(0, 1) - h.view.GetCursorPos(0, 0), 15);
    dlg.SavePlacement();
    SetAppHost(old);
}

// At its default size the dialog is as large as its contents: each reading box holds its
// value and unit on two whole lines, in the widest formats (floating point, the date).
TEST(XyCsrDlg, DefaultSizeFitsItsReadings) {
    // The formats chosen here stay in a profile of this test's own.
    std::unique_ptr<CProfileStore> oldProfile =
        SetProfileStore(std::make_unique<CMemoryProfileStore>());
    XyHarness h;
    wavefix::Code1Options o = SineOptions(500);
    o.channels = {{0, "Sine", "mV"}, {1, "Cosine", "kPa"}};
    ASSERT_TRUE(h.Open(WriteFixture("csrsize.MEM", wavefix::WriteCode1File(o))));
    ActiveXyHost host;
    host.view = &h.view;
    IAppHost* old = SetAppHost(&host);
    h.view.SetCursorMode(1, false);
    for (int c : {0, 1})
        h.view.SetCursorVisible(0, c, true, false);
    h.view.SetCursorPos(0, 0, 13, false);
    h.view.SetCursorPos(0, 1, 487, false);
    CXyCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.m_valueFormat = 1;
    dlg.m_showUnit = true;
    dlg.m_timeNotation = 0;
    dlg.Refresh();
    PumpFor(20);
    QWidget* root = dlg.GetWidget();
    EXPECT_LE(root->height(), root->sizeHint().height() + 4);
    EXPECT_LT(root->height(), 400);
    int shown = 0;
    for (UINT id : {1221u, 1222u, 1223u, 1212u, 1213u, 1214u, 1203u, 1204u, 1205u}) {
        auto* box = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(id)->GetWidget());
        ASSERT_NE(box, nullptr) << id;
        const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
        const QFontMetrics fm(box->font());
        const int margin = 2 * static_cast<int>(box->document()->documentMargin());
        for (const QString& line : lines) {
            EXPECT_LE(fm.horizontalAdvance(line), box->viewport()->width() - margin)
                << id << " \"" << line.toStdString() << "\"";
            shown += line != "---" ? 1 : 0;
        }
        EXPECT_LE(static_cast<int>(lines.size()) * fm.lineSpacing(),
                  box->viewport()->height() - margin + 2)
            << id;
    }
    EXPECT_GT(shown, 12); // readings with units, not blanks
    root->grab().save(QString::fromStdString(OutputPath("xy_dialog_cursor_default.png")));
    dlg.SavePlacement();
    SetAppHost(old);
    SetProfileStore(std::move(oldProfile));
}

// Holding a time arrow speeds it up by the seconds held; a pause or another spin starts over.
TEST(XyCsrDlg, TimeSpinsSpeedUpWhileHeld) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("held.MEM", wavefix::WriteCode1File(SineOptions(20000)))));
    ActiveXyHost host;
    host.view = &h.view;
    IAppHost* old = SetAppHost(&host);
    std::uint64_t now = 1000;
    const TickClockHandler oldClock = SetTickClockHandler([&now] { return now; });
    CXyCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    h.view.SetCursorMode(1, false);
    h.view.SetCursorVisible(0, 0, true, false);
    h.view.SetCursorPos(0, 0, 0, false);
    dlg.Refresh();
    auto step = [&](UINT id, std::uint64_t at) {
        now = 1000 + at;
        const int before = h.view.GetCursorPos(0, 0);
        Spin(dlg, id, 1);
        return h.view.GetCursorPos(0, 0) - before;
    };
    struct Held {
        std::uint64_t at;
        int step;
    };
    // Repeats every 500 ms from the press at 0.
    std::uint64_t last = 0;
    for (const Held& c : {Held{0, 1}, Held{500, 1}, Held{1500, 1}, Held{2000, 5}, Held{3500, 5}, Held{4000, 10},
                          Held{6000, 100}, Held{7000, 500}, Held{8000, 1000}}) {
        for (std::uint64_t t = last + 500; t < c.at; t += 500) step(1224, t);
        EXPECT_EQ(step(1224, c.at), c.step) << c.at;
        last = c.at;
    }
    EXPECT_EQ(step(1224, 8600), 1);   // released for 600 ms: a new press
    EXPECT_EQ(step(1225, 8700), 0);   // cursor B hidden: nothing moves
    EXPECT_EQ(step(1224, 8800), 1);   // another spin came between
    // The X row's volt spins keep their single steps.
    h.view.SetCursorMode(0, false);
    h.view.SetCursorVisible(0, 0, true, false);
    h.view.SetCursorPos(0, 0, 0, false);
    const int a = h.view.GetCursorPos(0, 0);
    for (std::uint64_t t = 10000; t <= 15000; t += 500) {
        now = 1000 + t;
        Spin(dlg, 1218, 1);
    }
    EXPECT_EQ(h.view.GetCursorPos(0, 0), a + 11);
    SetTickClockHandler(oldClock);
    SetAppHost(old);
}

// The value boxes show the window colour while enabled and the button face while not: the
// time row only for trace cursors, the X and Y rows always, and none without an X-Y view.
// Trace cursors are sample positions of 64 bits: on a sparse code-14 recording of more than
// 2^31 samples they step across INT32_MAX in the XY Cursor dialog, read B-A past 2^31, stand on
// a sample past 2^31, follow the search, and go into the 32-bit header record at its edge.
TEST(XyCsrDlg, TraceCursorsPastTwoToThe31st) {
    constexpr std::int64_t k31 = std::int64_t{1} << 31;
    const std::int64_t count = k31 + 5000;
    const std::string path = WriteFixture("beyond31.MEM", {});
    ASSERT_TRUE(wavefix::WriteSparseCode14File(path, wavefix::Code14Options{}, static_cast<std::uint64_t>(count)));
    XyHarness h;
    CXyView& v = h.view;
    v.m_sizing = true;  // no traces over two billion pairs while the view opens
    ASSERT_TRUE(h.Open(path));
    ASSERT_EQ(v.GetTotalSamples(), count);
    ASSERT_GE(v.GetXyGraphCount(), 1);
    v.OnSetRange(0, count - 1);
    ASSERT_EQ(v.GetRangeEnd(), count - 1);
    ActiveXyHost host;
    host.view = &v;
    IAppHost* old = SetAppHost(&host);
    const TickClockHandler oldClock = SetTickClockHandler([] { return std::uint64_t{5000}; });  // single steps
    CXyCsrDlg dlg;
    EXPECT_TRUE(dlg.Create(nullptr));
    v.SetCursorMode(1, false);
    v.SetCursorGraph(0, 0, 0, false);
    v.SetCursorGraph(0, 1, 0, false);
    v.SetCursorVisible(0, 0, true, false);
    v.SetCursorVisible(0, 1, true, false);
    dlg.SendMessage(WM_COMMAND, CXyCsrDlg::ID_XYCSR_NUMBER, 0);

    // Positions and B-A past 32 bits.
    EXPECT_TRUE(v.SetCursorPos(0, 0, 0, false));
    EXPECT_TRUE(v.SetCursorPos(0, 1, k31 + 10, false));
    EXPECT_EQ(v.GetCursorPos(0, 1), k31 + 10);
    dlg.Refresh();
    EXPECT_EQ(Text(dlg, 1223), "2147483658");
    EXPECT_EQ(Text(dlg, 1222), h.doc.FormatTimeAxisValue(k31 + 10, 4, false, false, 0, true));
    // The time spins step across INT32_MAX.
    EXPECT_TRUE(v.SetCursorPos(0, 0, INT32_MAX - 1, false));
    Spin(dlg, 1224, 3);
    EXPECT_EQ(v.GetCursorPos(0, 0), std::int64_t{INT32_MAX} + 2);
    Spin(dlg, 1224, -2);
    EXPECT_EQ(v.GetCursorPos(0, 0), INT32_MAX);
    // B-A at the range's end shifts both back and keeps the distance.
    EXPECT_TRUE(v.SetCursorPos(0, 1, count - 20, false));
    const std::int64_t distance = v.GetCursorPos(0, 1) - v.GetCursorPos(0, 0);
    Spin(dlg, 1226, 50);
    EXPECT_EQ(v.GetCursorPos(0, 1), count - 1);
    EXPECT_EQ(v.GetCursorPos(0, 1) - v.GetCursorPos(0, 0), distance);
    // A position past the range is clamped to its end, not to 32 bits.
    EXPECT_TRUE(v.SetCursorPos(0, 1, count + 1000000, false));
    EXPECT_EQ(v.GetCursorPos(0, 1), count - 1);
    // The search moves trace cursor A onto its sample.
    v.MoveTraceCursor(k31 + 7);
    EXPECT_EQ(v.GetTraceCursor(), k31 + 7);
    EXPECT_EQ(v.GetCursorPos(0, 0), k31 + 7);

    // The cursor stands on the sample past 2^31 (the sparse file reads zeros everywhere).
    v.OnSetRange(k31 - 100, k31 + 99);
    v.m_sizing = false;
    h.Composed();
    int shown = 0;
    for (int n = 0; n < v.GetXyGraphCount(); ++n) shown += v.GetGraphChEnable(n) ? 1 : 0;
    EXPECT_EQ(v.m_pairsRead, 200 * shown);
    EXPECT_NE(v.SampleToCursorX(0, k31 + 7), INT32_MIN);
    EXPECT_EQ(v.SampleToCursorX(0, k31 + 7), v.SampleToCursorX(0, 5));
    EXPECT_FALSE(v.GetCursorMarkerRect(0, 0, 0).IsRectEmpty());
    XyHitInfo cursor;
    cursor.part = kXyHitUpperStrip;
    cursor.sub = 1;
    const std::string tip = v.GetToolTipText(cursor).GetString();
    EXPECT_NE(tip.find("(2147483655)"), std::string::npos) << tip;

    // The header record keeps 32 bits: the position is stored at its edge.
    v.StoreTemplate(&h.doc.GetHead(0));
    EXPECT_EQ(h.doc.GetHead(0).GetXyCursor(0, 1, 0).position, INT32_MAX);

    dlg.SendMessage(WM_COMMAND, CXyCsrDlg::ID_XYCSR_DATE, 0);
    dlg.SavePlacement();
    SetTickClockHandler(oldClock);
    SetAppHost(old);
    std::filesystem::remove(path);
}

TEST(XyCsrDlg, ValueBoxBackgroundsFollowTheirRows) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("boxes.MEM", wavefix::WriteCode1File(SineOptions(100)))));
    ActiveXyHost host;
    host.view = &h.view;
    IAppHost* old = SetAppHost(&host);
    CXyCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    ASSERT_NE(window, face);
    for (int mode : {0, 1, 2, -1}) {
        if (mode < 0) host.view = nullptr;
        else h.view.SetCursorMode(mode, false);
        dlg.Refresh();
        for (UINT id : {1221u, 1222u, 1223u})
            EXPECT_EQ(GetStateBackground(dlg.GetDlgItem(id)), mode == 1 ? window : face) << mode << " " << id;
        for (UINT id : {1212u, 1213u, 1214u, 1203u, 1204u, 1205u})
            EXPECT_EQ(GetStateBackground(dlg.GetDlgItem(id)), mode >= 0 ? window : face) << mode << " " << id;
    }
    SetAppHost(old);
}

// Copy All read back by Python's csv module (tab-delimited): five rows, six with trace
// cursors, and the X row carries the dialog's own A, B and B-A texts.
TEST(XyCsrDlg, CopyAllReadsBackAsTabSeparatedRows) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("copyall.MEM", wavefix::WriteCode1File(SineOptions(300)))));
    ActiveXyHost host;
    host.view = &h.view;
    IAppHost* old = SetAppHost(&host);
    CXyCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    const std::string file = OutputPath("xy_copy_all.txt");
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        h.view.SetCursorMode(mode, false);
        h.view.SetCursorVisible(0, 0, true, false);
        dlg.Refresh();
        const CString text = dlg.BuildCopyAllText();
        { std::ofstream(file, std::ios::binary) << text.GetString(); }
        // One line per row: the cells joined by '|'.
        const std::string rows = lm_test::CommandOutput(
            "python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline=''), delimiter='\\t'): "
            "print('|'.join(r))\" '" + file + "'");
        std::vector<std::string> lines;
        for (size_t at = 0, next; (next = rows.find('\n', at)) != std::string::npos; at = next + 1)
            lines.push_back(rows.substr(at, next - at));
        ASSERT_EQ(lines.size(), mode == 1 ? 6u : 5u) << rows;
        const std::string x = lines[mode == 1 ? 2 : 1];
        const std::string cells = std::string(Text(dlg, 1212).GetString()) + "|" + Text(dlg, 1213).GetString() + "|" +
                                  Text(dlg, 1214).GetString();
        EXPECT_NE(x.find("|" + cells), std::string::npos) << x;
    }
    SetAppHost(old);
}

TEST(XyCsrDlg, ValueTextFormatsAndUnits) {
    struct Case {
        double value;
        int format;
        const char* text;
    };
    const Case cases[] = {
        {1e13, 1, "+1.0000E+13"},  // floating point from 1e12 on is exponential
        {1.5, 1, "1.50000000"},
        {2500.0, 2, "2.5k"},
        {std::nan(""), 0, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatCursorValue(c.value, c.format), c.text);
    }
}

TEST(XyGraphDlg, ChangedRowsOnlyDivisionPanelsAndRefusedCounts) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("graphdlg.MEM", wavefix::WriteCode1File(SineOptions(200)))));
    ASSERT_GE(h.view.GetXyGraphCount(), 3);
    // Graph 2 stands in panel 3 of the 2 x 2 division.
    h.view.SetGraphDivision(2, 2, false);
    h.view.SetGraphPosition(2, 3);
    h.view.SetGraphDivision(1, 1, false);
    const COLORREF colour1 = h.view.GetGraphColor(1);
    const XyChannelId y0 = h.view.GetGraphChannel(0, 1);
    MessageBoxRecorder boxes;
    CXyGraphDlg dlg(&h.view);
    int panelShown = -1;
    bool refused = true;
    ModalAnswer answer([&](CDialog& d) {
        auto* division = dynamic_cast<CComboBox*>(d.GetDlgItem(CXyGraphDlg::IDC_DIVISION));
        for (int i = 0; i < division->GetCount(); ++i)
            if (division->GetItemData(i) == 2 * 65536 + 2) division->SetCurSel(i);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CXyGraphDlg::IDC_DIVISION, CBN_SELCHANGE), 0);
        panelShown = dynamic_cast<CComboBox*>(d.GetDlgItem(CXyGraphDlg::IDC_PANEL0 + 2))->GetCurSel();
        // Row 0's Y list without a selection: that axis stays.
        dynamic_cast<CComboBox*>(d.GetDlgItem(CXyGraphDlg::IDC_YCH0))->SetCurSel(-1);
        // Type "Multiple" with a count of 1 is refused and nothing is written.
        auto* ytype = dynamic_cast<CComboBox*>(d.GetDlgItem(CXyGraphDlg::IDC_YTYPE));
        ytype->SetCurSel(3);
        d.GetDlgItem(CXyGraphDlg::IDC_YCOUNT)->SetWindowText("1");
        refused = !dlg.ApplyToView();
        d.GetDlgItem(CXyGraphDlg::IDC_YCOUNT)->SetWindowText("5");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(panelShown, 3);
    EXPECT_TRUE(refused);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(h.view.GetRows(), 2);
    EXPECT_EQ(h.view.GetColumns(), 2);
    EXPECT_EQ(h.view.GetGraphPosition(2), 3);
    EXPECT_EQ(h.view.GetGaugeType(1), 3);
    EXPECT_EQ(h.view.GetGaugeCount(1), 5);
    EXPECT_EQ(h.view.GetGraphChannel(0, 1), y0);
    EXPECT_EQ(h.view.GetGraphColor(1), colour1);
}
