// The detail-print settings dialog: the control encodings of the settings both ways, the
// gauge radios across zoom changes, the print range's from and to for both cursor orders,
// the modes' enable and show rules, and the buttons with the main window's enabled state.
#include <QWidget>

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/Profile.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ModalHooks.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/PrintAdvancedDlg.h"
#include "print/ui/DetailPrintSetDlg.h"
#include "print/ui/PrintUi.h"


namespace {
DetailPrintContext Ctx(int mode, bool a = true, bool b = true, std::int64_t pa = 0, std::int64_t pb = 1) {
    DetailPrintContext c;
    c.mode = mode, c.cursorA = a, c.cursorB = b, c.posA = pa, c.posB = pb;
    return c;
}

// A main window, a dialog shown in a mode with its settings, and the engine.
struct Shown {
    CWnd main;
    CPrtGraph engine;
    CPrintSettingsUi* ui = nullptr;
    explicit Shown(const PrintSettings& s = PrintSettings()) {
        EnsureApplication();
        SetProfileStore(nullptr);
        main.CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0);
        AfxSetMainWnd(&main);
        engine.SetSettings(s);
        ui = &InstallPrintSettingsUi(engine);
    }
    ~Shown() {
        engine.RefreshDetailPrintSetDlg();
        AfxSetMainWnd(nullptr);
    }
    CDetailPrintSetDlg& Dlg() { return ui->Detail(); }
    CComboBox* Combo(int id) {
        auto* c = dynamic_cast<CComboBox*>(Dlg().GetDlgItem(id));
        return c;
    }
    int Sel(int id) { return Combo(id)->GetCurSel(); }
    void Choose(int id, int index) {
        Combo(id)->SetCurSel(index);
        Dlg().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
    }
    void Click(int id) { Dlg().ClickButton(id); }
    // A radio as the user clicks it: checked, then the click.
    void Radio(int first, int last, int id) {
        Dlg().CheckRadioButton(first, last, id);
        Click(id);
    }
    CString Text(int id, int index) { CString t; Combo(id)->GetLBText(index, t); return t; }
    bool Visible(int id) { return !Dlg().GetDlgItem(id)->GetWidget()->isHidden(); }
    bool Enabled(int id) { return Dlg().GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};
} // namespace

TEST(DetailPrintSetModel, GridAndGaugeEncodingsBothWays) {
    PrintSettings s;
    const DetailPrintContext ctx = Ctx(1);
    // Grid choices to flag words and back: OFF, Standard, Detail, Time-axis.
    const int words[4] = {1 | 0x440, 512 | 32 | 1, 512 | 32 | 1 | 0x10000, 32 | 1 | 0x400};
    for (int g = 0; g < 4; ++g) {
        DetailPrintControls c = LoadDetailControls(s, ctx);
        c.grid = g;
        c.gridXY = g < 3 ? g : 0;
        PrintSettings out = s;
        SaveDetailControls(c, ctx, out);
        EXPECT_EQ(out.GridFlag, words[g]) << g;
        EXPECT_EQ(out.GridFlagXY, words[g < 3 ? g : 0]) << g;
        EXPECT_EQ(LoadDetailControls(out, ctx).grid, g);
        EXPECT_EQ(LoadDetailControls(out, ctx).gridXY, g < 3 ? g : 0);
    }
    EXPECT_EQ(GridIndexOfFlag(545), 1);  // the stored default reads as "Standard"

    // Gauge types to bits 0x100 and 0x200 of the three flags, ZeroPosComment and AddTipGauge.
    struct Case { int type, bit100, bit200, zeroPos, addTip; };
    for (const Case k : {Case{0, 0, 1, 0, 1}, Case{1, 1, 0, 0, 1}, Case{2, 0, 1, 1, 0}, Case{3, 0, 1, 1, 1}}) {
        PrintSettings in;
        in.AddTipGauge = 1;  // the first two types leave it as it was
        DetailPrintControls c = LoadDetailControls(in, ctx);
        c.gaugeType = k.type;
        SaveDetailControls(c, ctx, in);
        for (int flag : {in.VGaugeFlag, in.XGaugeFlag, in.YGaugeFlag}) {
            EXPECT_EQ((flag & 0x100) != 0, k.bit100 != 0) << k.type;
            EXPECT_EQ((flag & 0x200) != 0, k.bit200 != 0) << k.type;
        }
        EXPECT_EQ(in.ZeroPosComment, k.zeroPos);
        EXPECT_EQ(in.AddTipGauge, k.addTip);
        EXPECT_EQ(LoadDetailControls(in, ctx).gaugeType, k.type);
    }

    // Every other control: a changed record reads back unchanged.
    PrintSettings t;
    t.PrtTemplate = 7, t.PrtTemplateXY = 11, t.Portrait = 0, t.PrtSection = 2, t.PrtRange = 4, t.Fit1Page = 1;
    t.MultiplesOf5Div = 1, t.OneCmGrid = 1, t.Margin = {3, 0, 100, 7}, t.GaugeAddition = 1, t.GaugeOn = 0;
    t.MaxVGaugeCount = 16, t.MaxXYGaugeCount = 6, t.AnalogChMarker = 2, t.PulseChMarker = 2, t.LogicChMarker = 0;
    t.PrtHeader = 3, t.ChInfo = 0, t.MarkerValue = 3, t.ZeroPosLine = 1;
    PrintSettings back = PrintSettings();
    SaveDetailControls(LoadDetailControls(t, ctx), ctx, back);
    for (auto [a, b] : {std::pair{back.PrtTemplate, t.PrtTemplate}, {back.PrtTemplateXY, t.PrtTemplateXY},
                        {back.Portrait, t.Portrait}, {back.PrtSection, t.PrtSection}, {back.PrtRange, t.PrtRange},
                        {back.Fit1Page, t.Fit1Page}, {back.MultiplesOf5Div, t.MultiplesOf5Div},
                        {back.OneCmGrid, t.OneCmGrid}, {back.GaugeAddition, t.GaugeAddition}, {back.GaugeOn, t.GaugeOn},
                        {back.MaxVGaugeCount, t.MaxVGaugeCount}, {back.MaxXYGaugeCount, t.MaxXYGaugeCount},
                        {back.AnalogChMarker, t.AnalogChMarker}, {back.PulseChMarker, t.PulseChMarker},
                        {back.LogicChMarker, t.LogicChMarker}, {back.PrtHeader, t.PrtHeader}, {back.ChInfo, t.ChInfo},
                        {back.MarkerValue, t.MarkerValue}, {back.ZeroPosLine, t.ZeroPosLine}})
        EXPECT_EQ(a, b);
    EXPECT_TRUE(back.Margin.left == 3 && back.Margin.top == 0 && back.Margin.right == 100 && back.Margin.bottom == 7);
}

TEST(DetailPrintSetModel, GaugeRadiosFollowTheZoom) {
    PrintSettings s;
    s.GaugeAddition = 1;  // first page
    s.GaugeOn = 0;        // add: none
    const DetailPrintContext ctx = Ctx(1);
    DetailPrintControls c = LoadDetailControls(s, ctx);
    EXPECT_EQ(c.gaugeState, 1);
    EXPECT_EQ(c.gaugeRadio, 1);
    c.zoom = 1;  // fit to one page: the radios mean add / none
    UpdateGaugeState(c, ctx);
    EXPECT_EQ(c.gaugeState, 0);
    EXPECT_EQ(c.gaugeRadio, 2);
    c.gaugeRadio = 0;  // add
    c.zoom = 0;        // back: "First page" again
    UpdateGaugeState(c, ctx);
    EXPECT_EQ(c.gaugeRadio, 1);
    PrintSettings out;
    SaveDetailControls(c, ctx, out);
    EXPECT_EQ(out.GaugeAddition, 1);
    EXPECT_EQ(out.GaugeOn, 1);
    // An X-Y view's built-in layout has only add / none.
    EXPECT_EQ(LoadDetailControls(s, Ctx(2)).gaugeState, 0);
    // "&Default" keeps the pulse entries, the zero-position line and margin and the pulse marker.
    PrintSettings d;
    d.PulseWave[1] = 0x123456, d.PulsePenWidth[0] = 3, d.ZeroPosLine = 1, d.ZeroPosMargin = 7, d.PulseChMarker = 2;
    d.Wave[5] = 0xFF, d.XYLine[3] = 5, d.Margin = {1, 2, 3, 4}, d.GridFlag = 1;
    ResetDetailDefaults(d);
    EXPECT_EQ(d.PulseWave[1], 0x123456u);
    EXPECT_EQ(d.PulsePenWidth[0], 3);
    EXPECT_EQ(d.ZeroPosLine, 1);
    EXPECT_EQ(d.ZeroPosMargin, 7);
    EXPECT_EQ(d.PulseChMarker, 2);
    EXPECT_EQ(d.Wave[5], 0u);
    EXPECT_EQ(d.XYLine[3], 1);
    EXPECT_EQ(d.Margin.left, 20);
    EXPECT_EQ(d.GridFlag, 545);
}

// At its default size every entry of every list shows whole, in each mode.
TEST(DetailPrintSetDlg, EveryListEntryShowsWhole) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Shown w;
        CDetailPrintSetDlg& dlg = w.Dlg();
        dlg.SetEngine(&w.engine), dlg.SetMode(mode), dlg.SetCursorInfo(true, true, 100, 900);
        dlg.SetSettings(PrintSettings());
        ASSERT_TRUE(dlg.Create(&w.main));
        PumpFor(10);
        EXPECT_EQ(CutComboEntries(dlg.GetWidget()), std::vector<std::string>{});
        dlg.OnCancel();
    }
}

// The range list and from / to for the cursors, saved as "PrtRange".
TEST(DetailPrintSetDlg, PrintRangeFromAndTo) {
    PrintSettings s;
    s.PrtSection = 2;
    Shown w(s);
    CDetailPrintSetDlg& dlg = w.Dlg();
    // No cursor: "Display" and "All" only; a stored "Selection" shows "Display".
    dlg.SetEngine(&w.engine), dlg.SetMode(1), dlg.SetCursorInfo(false, false, 0, 0), dlg.SetSettings(s);
    ASSERT_TRUE(dlg.Create(&w.main));
    EXPECT_FALSE(w.main.IsWindowEnabled());
    EXPECT_EQ(w.Combo(CDetailPrintSetDlg::IDC_RANGE)->GetCount(), 2);
    EXPECT_EQ(w.Sel(CDetailPrintSetDlg::IDC_RANGE), 0);
    dlg.OnCancel();
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_TRUE(w.main.IsWindowEnabled());

    // Cursor A after B: B listed first; from B to A saves 1.
    dlg.SetCursorInfo(true, true, 900, 100);
    dlg.SetSettings(PrintSettings());
    ASSERT_TRUE(dlg.Create(&w.main));
    EXPECT_EQ(w.Text(CDetailPrintSetDlg::IDC_FROM, 1), "Cursor B");
    EXPECT_EQ(w.Text(CDetailPrintSetDlg::IDC_FROM, 2), "Cursor A");
    EXPECT_FALSE(w.Enabled(CDetailPrintSetDlg::IDC_FROM));
    w.Choose(CDetailPrintSetDlg::IDC_RANGE, 2);
    EXPECT_TRUE(w.Enabled(CDetailPrintSetDlg::IDC_FROM));
    w.Choose(CDetailPrintSetDlg::IDC_FROM, 1);  // Cursor B
    w.Choose(CDetailPrintSetDlg::IDC_TO, 1);    // Cursor A
    EXPECT_EQ(w.Text(CDetailPrintSetDlg::IDC_TO, w.Sel(CDetailPrintSetDlg::IDC_TO)), "Cursor A");
    dlg.OnOK();
    EXPECT_EQ(w.engine.GetSettings().PrtRange, 1);
    EXPECT_EQ(w.engine.GetSettings().PrtSection, 2);

    // A before B: from Cursor B while to shows Cursor A moves to to Tail; saves 5.
    PrintSettings r;
    r.PrtSection = 2, r.PrtRange = 1;
    dlg.SetCursorInfo(true, true, 100, 900);
    dlg.SetSettings(r);
    ASSERT_TRUE(dlg.Create(&w.main));
    w.Choose(CDetailPrintSetDlg::IDC_TO, 0);    // Cursor A: from moves to Head
    EXPECT_EQ(w.Sel(CDetailPrintSetDlg::IDC_FROM), 0);
    w.Choose(CDetailPrintSetDlg::IDC_FROM, 2);  // Cursor B
    EXPECT_EQ(w.Text(CDetailPrintSetDlg::IDC_TO, w.Sel(CDetailPrintSetDlg::IDC_TO)), "Tail");
    dlg.OnOK();
    EXPECT_EQ(w.engine.GetSettings().PrtRange, 5);
}

// The modes' rules, through the engine's entry as the commands call it.
TEST(DetailPrintSetDlg, ModesEnableAndShow) {
    Shown w;
    using D = CDetailPrintSetDlg;
    ASSERT_TRUE(w.engine.ShowDetailPrintSetDlg(0));
    EXPECT_TRUE(w.engine.ShowDetailPrintSetDlg(0));  // shown twice: one window
    EXPECT_FALSE(w.Enabled(D::IDC_PREVIEW));
    EXPECT_FALSE(w.Enabled(D::IDC_PRINT));
    EXPECT_FALSE(w.Visible(D::IDC_FORMAT_XY));
    EXPECT_FALSE(w.Visible(D::IDC_GRID_XY));
    EXPECT_TRUE(w.Visible(D::IDC_FORMAT));
    w.engine.RefreshDetailPrintSetDlg();
    EXPECT_TRUE(w.main.IsWindowEnabled());

    ASSERT_TRUE(w.engine.ShowDetailPrintSetDlg(2));
    EXPECT_TRUE(w.Enabled(D::IDC_PREVIEW));
    EXPECT_FALSE(w.Visible(D::IDC_FORMAT));
    EXPECT_FALSE(w.Visible(D::IDC_GRID));
    EXPECT_TRUE(w.Visible(D::IDC_FORMAT_XY));
    EXPECT_FALSE(w.Enabled(D::IDC_RANGE));  // built-in X-Y layout
    EXPECT_FALSE(w.Enabled(D::IDC_ANALOG));
    EXPECT_EQ(w.Dlg().GetWidget()->findChildren<QWidget*>().isEmpty(), false);
    // Gauges in the add state: "Add" and no "First page".
    CString first;
    w.Dlg().GetDlgItemText(D::IDC_GAUGE_ALL, first);
    EXPECT_EQ(first, "Add");
    EXPECT_FALSE(w.Visible(D::IDC_GAUGE_FIRST));
    w.engine.RefreshDetailPrintSetDlg();

    ASSERT_TRUE(w.engine.ShowDetailPrintSetDlg(1));
    w.Dlg().GetDlgItemText(D::IDC_GAUGE_ALL, first);
    EXPECT_EQ(first, "All pages");
    // "Specify margins" off greys the margins; "Detail" shows the maximum; "None" greys the type.
    EXPECT_TRUE(w.Enabled(D::IDC_LEFT));
    w.Radio(D::IDC_SPECIFY, D::IDC_ONE_CM, D::IDC_ONE_CM);
    EXPECT_FALSE(w.Enabled(D::IDC_LEFT));
    EXPECT_FALSE(w.Visible(D::IDC_MAX));
    w.Choose(D::IDC_TYPE, 1);
    EXPECT_TRUE(w.Visible(D::IDC_MAX));
    EXPECT_FALSE(w.Visible(D::IDC_LINE));
    w.Choose(D::IDC_TYPE, 3);
    EXPECT_TRUE(w.Visible(D::IDC_LINE));
    w.Radio(D::IDC_GAUGE_ALL, D::IDC_GAUGE_NONE, D::IDC_GAUGE_NONE);
    EXPECT_FALSE(w.Enabled(D::IDC_TYPE));
    // Fit to one page: "First page" goes, the first radio reads "Add".
    w.Radio(D::IDC_SAME, D::IDC_FIT, D::IDC_FIT);
    EXPECT_FALSE(w.Visible(D::IDC_GAUGE_FIRST));
    EXPECT_FALSE(w.Enabled(D::IDC_NEW_PAGE));
    w.Dlg().GetWidget()->adjustSize();
    w.Dlg().GetWidget()->grab().save(QString(TestOutputDir()) + "/detail-print-settings.png");
}

TEST(DetailPrintSetDlg, ButtonsAndTheMainWindow) {
    Shown w;
    using D = CDetailPrintSetDlg;
    const PrintSettings before = w.engine.GetSettings();
    // Default then Cancel: the engine keeps its settings.
    PrintSettings changed;
    changed.Margin = {5, 5, 5, 5};
    changed.GridFlag = 1 | 0x440;
    w.engine.SetSettings(changed);
    ASSERT_TRUE(w.engine.ShowDetailPrintSetDlg(1));
    w.Click(D::IDC_DEFAULT);
    EXPECT_EQ(w.Sel(D::IDC_GRID), 1);
    EXPECT_EQ(w.Dlg().GetDlgItemInt(D::IDC_LEFT), 20u);
    w.Click(IDCANCEL);
    EXPECT_FALSE(w.Dlg().IsWindow());
    EXPECT_EQ(w.engine.GetSettings().Margin.left, 5);
    EXPECT_EQ(w.engine.GetSettings().GridFlag, 1 | 0x440);

    // A margin out of 0..100 is refused with the range message before anything is handed over.
    int previews = 0, prints = 0;
    ASSERT_TRUE(w.engine.ShowDetailPrintSetDlg(1));
    w.Dlg().m_preview = [&] { ++previews; };
    w.Dlg().m_print = [&] { ++prints; };
    {
        MessageBoxRecorder boxes;
        w.Dlg().SetDlgItemText(D::IDC_TOP, "101");
        w.Click(D::IDC_PREVIEW);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("between 0 and 100"), std::string::npos);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(w.engine.GetSettings().Margin.top, 5);
    EXPECT_FALSE(w.main.IsWindowEnabled());

    // Margins that leave no paper (A4 landscape is 210 mm high) are refused as well.
    {
        MessageBoxRecorder boxes;
        w.Radio(D::IDC_PORTRAIT, D::IDC_LANDSCAPE, D::IDC_LANDSCAPE);
        w.Dlg().SetDlgItemText(D::IDC_TOP, "100");
        w.Dlg().SetDlgItemText(D::IDC_BOTTOM, "100");
        w.Click(D::IDC_PREVIEW);  // 200 of 210 mm: still room
        w.Dlg().SetDlgItemText(D::IDC_BOTTOM, "10");
        w.Dlg().SetDlgItemText(D::IDC_TOP, "100");
        w.Dlg().SetDlgItemText(D::IDC_LEFT, "100");
        w.Dlg().SetDlgItemText(D::IDC_RIGHT, "100");
        EXPECT_TRUE(MarginsLeaveRoom({100, 100, 100, 10}, false, 21000, 29700));
        EXPECT_FALSE(MarginsLeaveRoom({100, 100, 100, 10}, true, 14800, 21000));  // A5 portrait
        EXPECT_FALSE(MarginsLeaveRoom({0, 105, 0, 105}, false, 21000, 29700));
        EXPECT_TRUE(boxes.texts.empty());
        w.engine.SetPage(14800, 21000, false);  // A5: 200 mm across is too much
        w.Radio(D::IDC_PORTRAIT, D::IDC_LANDSCAPE, D::IDC_PORTRAIT);
        w.Click(D::IDC_PREVIEW);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "The margins leave no room for the page.");
        EXPECT_EQ(previews, 1);
        w.engine.SetPage(21000, 29700, false);
        w.Dlg().SetDlgItemText(D::IDC_LEFT, "5");
        w.Dlg().SetDlgItemText(D::IDC_RIGHT, "5");
        w.Dlg().SetDlgItemText(D::IDC_BOTTOM, "5");
    }

    // Preview: the settings go to the engine, the dialog stays with the main window enabled;
    // the preview's end shows it again over a disabled main window with the engine's values.
    w.Dlg().SetDlgItemText(D::IDC_TOP, "33");
    w.Click(D::IDC_PREVIEW);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(w.engine.GetSettings().Margin.top, 33);
    EXPECT_TRUE(w.Dlg().IsWindow());
    EXPECT_TRUE(w.main.IsWindowEnabled());
    PrintSettings later = w.engine.GetSettings();
    later.Margin.right = 44;
    w.engine.SetSettings(later);
    int toolShows = 0;
    w.ui->m_showToolDialogs = [&] { ++toolShows; };
    w.engine.OnPrintDone();
    EXPECT_EQ(toolShows, 1);
    EXPECT_FALSE(w.main.IsWindowEnabled());
    EXPECT_EQ(w.Dlg().GetDlgItemInt(D::IDC_RIGHT), 44u);

    // Print: saved, closed, the main window enabled, the print started.
    w.Click(D::IDC_PRINT);
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(w.Dlg().IsWindow());
    EXPECT_TRUE(w.main.IsWindowEnabled());
    (void)before;
}

namespace {
// The application's view source with a document and no view state.
struct DocumentViews : IPrintView {
    const CWaveHeadInfo* head = nullptr;
    const PrintViewState* GetActivePrintView() const override { return nullptr; }
    const CWaveHeadInfo* GetActiveDocumentHeader() const override { return head; }
};

// The analog channel list of "&Advanced...": texts and item data, as the user met it.
std::vector<std::pair<std::string, int>> AdvancedChannelList(Shown& w, const char* shot = nullptr) {
    std::vector<std::pair<std::string, int>> rows;
    auto old = SetModalDialogHandler([&](CDialog& d) {
        auto* c = dynamic_cast<CComboBox*>(d.GetDlgItem(CPrintAdvancedDlg::IDC_ANALOG_CH));
        for (int i = 0; c && i < c->GetCount(); ++i) {
            CString t;
            c->GetLBText(i, t);
            rows.emplace_back(t.GetString(), static_cast<int>(c->GetItemData(i)));
        }
        if (c && c->GetCount() > 0 && c->GetCurSel() >= 0)
            rows.emplace_back("selected", static_cast<int>(c->GetItemData(c->GetCurSel())));
        if (shot) { // with the per-channel pens on, so that the list is enabled
            d.CheckDlgButton(CPrintAdvancedDlg::IDC_EACH_CH, 1);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(CPrintAdvancedDlg::IDC_EACH_CH, BN_CLICKED),
                          reinterpret_cast<LPARAM>(d.GetDlgItem(CPrintAdvancedDlg::IDC_EACH_CH)));
            d.GetWidget()->adjustSize();
            d.GetWidget()->grab().save(QString(TestOutputDir()) + "/" + shot);
        }
        return IDCANCEL;
    });
    w.Click(CDetailPrintSetDlg::IDC_ADVANCED);
    SetModalDialogHandler(old);
    return rows;
}
} // namespace

// "&Advanced..." lists the active document's own analog channels, by name with their
// numbers (here channels 2, 5 and 16 of a 16-channel recording, none of them a neighbour of
// another), and keeps the stock "CH1".."CH32" only without a document.
TEST(DetailPrintSetDlg, AdvancedListsTheDocumentsChannels) {
    Shown w;
    wavefix::Code1Options o;
    o.usedAnalog = "0100100000000001";
    o.dataCount = 100;
    const auto dir = std::filesystem::temp_directory_path() / ("lm_print_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "ADV.MEM").string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    DocumentViews views;
    views.head = &doc.GetHead(0);
    w.engine.SetViewSource(&views);
    WriteProfileInt("Print", "AnalogCh", 4);  // CH5, the second listed
    ASSERT_TRUE(w.engine.ShowDetailPrintSetDlg(1));
    const std::vector<std::pair<std::string, int>> listed = {{"CH2", 1}, {"CH5", 4}, {"CH16", 15}, {"selected", 4}};
    EXPECT_EQ(AdvancedChannelList(w, "print-advanced-document-channels.png"), listed);
    // A stored channel the document does not use selects nothing and reads as channel 0.
    WriteProfileInt("Print", "AnalogCh", 2);
    EXPECT_EQ(AdvancedChannelList(w).size(), 3u);
    EXPECT_EQ(GetProfileInt("Print", "AnalogCh", -9), 0u);
    // Without a document: the stock list.
    views.head = nullptr;
    const auto stock = AdvancedChannelList(w);
    ASSERT_GE(stock.size(), 32u);
    EXPECT_EQ(stock[0], std::make_pair(std::string("CH1"), 0));
    EXPECT_EQ(stock[31], std::make_pair(std::string("CH32"), 31));
    w.engine.SetViewSource(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
