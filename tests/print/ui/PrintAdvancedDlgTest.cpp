// The advanced print settings dialog: each part's controls reach exactly their own
// PrintSettings entry (every other key unchanged), the per-channel check's enabling, and
// the six selection keys written on OK and on Cancel alike.
#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Profile.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "print/ui/PrintAdvancedDlg.h"

namespace {
using D = CPrintAdvancedDlg;

// Every key the settings write, as text: two equal dumps are equal settings.
class DumpStore : public CProfileStore {
public:
    // Every saved entry, keyed "section/key". Integers are kept as decimal text and binaries as
    // their raw bytes. Reads always report nothing stored, and Remove reports success without
    // dropping anything.
    std::map<std::string, std::string> keys;
    bool ReadInt(const char*, const char*, int&) const override { return false; }
    bool ReadString(const char*, const char*, CString&) const override { return false; }
    bool ReadBinary(const char*, const char*, std::vector<BYTE>&) const override { return false; }
    bool WriteInt(const char* s, const char* k, int v) override { return Put(s, k, std::to_string(v)); }
    // A null string is kept as empty text, so it dumps the same as "".
    bool WriteString(const char* s, const char* k, const char* v) override { return Put(s, k, v ? v : ""); }
    bool WriteBinary(const char* s, const char* k, const void* d, UINT n) override {
        // The binary is kept byte for byte over its full length n, embedded zeros included.
        return Put(s, k, std::string(static_cast<const char*>(d), n));
    }
    bool Remove(const char*, const char*) override { return true; }

private:
    // A second write to the same section and key overwrites the first, so the dump shows the last
    // value each key was given.
    bool Put(const char* s, const char* k, std::string v) {
        keys[std::string(s) + "/" + k] = std::move(v);
        return true;
    }
};

// Swaps in a fresh DumpStore, saves the settings into it, then puts the previous store back. The
// raw pointer keeps the store reachable after ownership moves into SetProfileStore. The keys are
// copied out before the old store is reinstalled.
std::map<std::string, std::string> Dump(const PrintSettings& s) {
    auto store = std::make_unique<DumpStore>();
    DumpStore* raw = store.get();
    auto old = SetProfileStore(std::move(store));
    SavePrintSettings(s, LoggingPrintSettings());
    auto keys = raw->keys;
    SetProfileStore(std::move(old));
    return keys;
}

// Sends the same BN_CLICKED command a real click produces, with the control itself as lParam. It
// does not change the button's check state.
void Click(CDialog& d, int id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)));
}
// The state is set before the click is sent, so the dialog's handler reads the new state rather
// than the old one.
void Check(CDialog& d, int id, bool on) {
    d.CheckDlgButton(id, on ? 1 : 0);
    Click(d, id);
}
// If the id is not a combo box, the change notification is still sent, but the selection stays as
// it was.
void Pick(CDialog& d, int id, int index) {
    if (auto* c = dynamic_cast<CComboBox*>(d.GetDlgItem(id)))
        c->SetCurSel(index);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d.GetDlgItem(id)));
}
// Selects the part by its number.
void Part(CDialog& d, int part) {
    // ASSERT_NE in a void helper only returns from Part; the test goes on, with the failure
    // recorded.
    auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(D::IDC_PART));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->GetCount(); ++i)
        if (static_cast<int>(list->GetItemData(i)) == part)
            list->SetCurSel(i);
    // The notification goes out even when no item carries the part number, and then the list keeps
    // its current selection.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_PART, 1), reinterpret_cast<LPARAM>(list));
}
bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowEnabled(); }
// Returns -2 for a missing or non-combo control, so it can't be mistaken for -1, a combo with no
// selection.
int Sel(CDialog& d, int id) {
    auto* c = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    return c ? c->GetCurSel() : -2;
}

// Runs the dialog with the given actions and answer; returns whether it handed settings back.
bool RunDlg(PrintSettings& s, int mode, const std::function<void(CDialog&)>& act, int answer = IDOK) {
    bool handed = false;
    auto oldModal = SetModalDialogHandler([&](CDialog& d) {
        act(d);
        Click(d, answer);
        return answer;
    });
    {
        // The dialog lives in its own block, so it is destroyed before the previous modal handler
        // goes back in.
        D dlg;
        dlg.SetSettings(s);
        dlg.SetMode(mode);
        if (dlg.DoModal() == IDOK) {
            dlg.GetSettings(s);
            handed = true;
        }
    }
    SetModalDialogHandler(oldModal);
    return handed;
}

// The preview test counts this colour as pixel value 0x0A141E. RGB(10, 20, 30) gives red 0x0A,
// green 0x14 and blue 0x1E, and QImage::pixel puts red first.
constexpr COLORREF kPicked = RGB(10, 20, 30);

// The mode is 0 for the time-axis layout and 2 for X-Y. expect turns a default PrintSettings into
// the result the dialog should hand back.
struct Case {
    const char* name;
    int mode;
    std::function<void(CDialog&)> act;
    std::function<void(PrintSettings&)> expect;
};
} // namespace

TEST(PrintAdvancedDlg, EachPartEditsExactlyItsTarget) {
    EnsureApplication();
    auto oldColour = SetColorDialogHandler([](ColorDialogRequest& r) { r.colour = kPicked; return true; });
    auto oldFont = SetFontDialogHandler([](FontDialogRequest& r) {
        r.font.lfHeight = -27;
        r.pointSize = 125;
        return true;
    });
    const Case cases[] = {
        {"vertical grid dot", 0, [](CDialog& d) { Part(d, D::PartVLine); Pick(d, D::IDC_TYPE, 1); },
         [](PrintSettings& s) { s.GridFlagVLine = 32; }},
        {"vertical grid solid", 0, [](CDialog& d) { Part(d, D::PartVLine); Pick(d, D::IDC_TYPE, 0); },
         [](PrintSettings& s) { s.GridFlagVLine = 16; }},
        {"frame dot, width, colour", 0,
         [](CDialog& d) { Part(d, D::PartGridFrame); Pick(d, D::IDC_TYPE, 1); Pick(d, D::IDC_WIDTH, 2); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.GridFlagFrame = 2; s.GridFrameWidth = 2; s.GridFrame = kPicked; }},
        {"horizontal grid solid", 0, [](CDialog& d) { Part(d, D::PartHLine); Pick(d, D::IDC_TYPE, 0); },
         [](PrintSettings& s) { s.GridFlagHLine = 256; }},
        {"analog CH6 with each CH", 0,
         [](CDialog& d) { Part(d, D::PartAnalog); Check(d, D::IDC_EACH_CH, true); Pick(d, D::IDC_ANALOG_CH, 5);
                          // Index 5 selects the sixth analog channel, so WavePenWidth[5] and
                          // Wave[5] change. Width index 3 becomes pen width 3.
                          Pick(d, D::IDC_WIDTH, 3); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.FixedWidthColor = 1; s.WavePenWidth[5] = 3; s.Wave[5] = kPicked; }},
        {"pulse P2", 0,
         [](CDialog& d) { Part(d, D::PartPulse); Pick(d, D::IDC_PULSE_CH, 1); Pick(d, D::IDC_WIDTH, 4); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.PulsePenWidth[1] = 4; s.PulseWave[1] = kPicked; }},
        {"logic C2", 0,
         [](CDialog& d) { Part(d, D::PartLogic); Pick(d, D::IDC_LOGIC_CH, 9); Pick(d, D::IDC_WIDTH, 1); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.LogicWavePenWidth[9] = 1; s.LogicWave[9] = kPicked; }},
        {"grid dot and back", 0,
         [](CDialog& d) { Part(d, D::PartGridDot); Click(d, D::IDC_COLOR); Part(d, D::PartGridBack); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.GridDot = kPicked; s.GridBack = kPicked; }},
        {"gauge", 0, [](CDialog& d) { Part(d, D::PartGauge); Pick(d, D::IDC_WIDTH, 4); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.GaugePenWidth = 4; s.GaugePen = kPicked; }},
        {"gauge font, fit off", 0,
         [](CDialog& d) { Part(d, D::PartGaugeFont); Check(d, D::IDC_FIT_GAUGE, false); Click(d, D::IDC_FONT); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.GaugeObeyWaveColor = 0; s.GaugeLogFont.lfHeight = -27; s.GaugeFontSize = 125; s.GaugeFont = kPicked; }},
        {"header font, colour and format", 0,
         [](CDialog& d) {
             // The header case changes font, colour and format together, and must leave every
             // other header or gauge key untouched.
             Part(d, D::PartHeaderFont);
             Click(d, D::IDC_FONT);
             Click(d, D::IDC_COLOR);
             // SetWindowText alone does not notify the dialog here, so EN_CHANGE is sent by hand
             // for the format to be picked up.
             d.GetDlgItem(D::IDC_HEADER)->SetWindowText("%T %D");
             d.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_HEADER, EN_CHANGE), 0);
         },
         [](PrintSettings& s) { s.HeaderLogFont.lfHeight = -27; s.HeaderFontSize = 125; s.HeaderFont = kPicked; s.PrtHeaderFormat = "%T %D"; }},
        {"CH marker font has no colour", 0, [](CDialog& d) { Part(d, D::PartChMarkerFont); Click(d, D::IDC_FONT); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.ChMarkerLogFont.lfHeight = -27; s.ChMarkerFontSize = 125; }},
        {"marker font", 0, [](CDialog& d) { Part(d, D::PartMarkerFont); Click(d, D::IDC_FONT); },
         [](PrintSettings& s) { s.CsrValueLogFont.lfHeight = -27; s.CsrValueFontSize = 125; }},
        {"colour mode", 0, [](CDialog& d) { d.CheckRadioButton(D::IDC_COLOR_MODE, D::IDC_COLOR_MODE + 2, D::IDC_COLOR_MODE + 2); Click(d, D::IDC_COLOR_MODE + 2); },
         [](PrintSettings& s) { s.ColorMode = 2; }},
        {"X-Y graph 4", 2,
         [](CDialog& d) { Part(d, D::PartXy); Check(d, D::IDC_EACH_GRAPH, true); Pick(d, D::IDC_GRAPH, 3); Pick(d, D::IDC_WIDTH, 2);
                          // XY line type index 7 is stored as XYLine[3] = 7, the list index
                          // unchanged, as the loop below checks for 0 to 9.
                          Pick(d, D::IDC_XY_TYPE, 7); Click(d, D::IDC_COLOR); },
         [](PrintSettings& s) { s.FixedWidthColorXY = 1; s.XYWavePenWidth[3] = 2; s.XYLine[3] = 7; s.XYWave[3] = kPicked; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileStore(nullptr);
        PrintSettings s, expected;
        // Both start with the gauge-obeys-wave-colour flag set, so "fit off" can show a change to
        // 0 while every other case expects it unchanged.
        expected.GaugeObeyWaveColor = s.GaugeObeyWaveColor = 1;
        ASSERT_TRUE(RunDlg(s, c.mode, c.act));
        c.expect(expected);
        // Comparing full dumps covers every saved key, so a control that also touched another
        // entry fails its case.
        EXPECT_EQ(Dump(s), Dump(expected));
    }
    // The X-Y line types 0..9 are stored as the list index.
    for (int k = 0; k <= 9; ++k) {
        SetProfileStore(nullptr);
        PrintSettings s;
        // Per-graph editing is switched on beforehand, so the picked line type lands in XYLine[0].
        s.FixedWidthColorXY = 1;
        RunDlg(s, 2, [k](CDialog& d) { Part(d, D::PartXy); Pick(d, D::IDC_XY_TYPE, k); });
        EXPECT_EQ(s.XYLine[0], k);
    }
    SetColorDialogHandler(oldColour);
    SetFontDialogHandler(oldFont);
}

TEST(PrintAdvancedDlg, ControlsLoadFromTheStoredValues) {
    EnsureApplication();
    SetProfileStore(nullptr);
    PrintSettings s;
    s.GridFlagVLine = 48;  // anything but the solid value shows "Dot Line"
    s.GridFlagHLine = 256;
    s.XYLine[0] = 77;      // out of range shows "Line"
    s.WavePenWidth[0] = 3;
    s.Wave[0] = RGB(1, 2, 3);
    s.FixedWidthColor = 0;
    // Taken before the dialog runs. The actions switch "each CH" on and back off, then press OK,
    // and the settings must come back identical.
    const auto before = Dump(s);
    bool seen = false;
    RunDlg(s, 0, [&](CDialog& d) {
        Part(d, D::PartVLine);
        EXPECT_EQ(Sel(d, D::IDC_TYPE), 1);
        Part(d, D::PartHLine);
        EXPECT_EQ(Sel(d, D::IDC_TYPE), 0);
        // "each CH" off: no width, the swatch in the face colour, the values kept.
        Part(d, D::PartAnalog);
        EXPECT_FALSE(Enabled(d, D::IDC_WIDTH));
        EXPECT_FALSE(Enabled(d, D::IDC_ANALOG_CH));
        EXPECT_FALSE(Enabled(d, D::IDC_COLOR));
        // With per-channel editing off, the swatch shows the button-face colour instead of the
        // stored Wave[0].
        EXPECT_EQ(static_cast<D&>(d).SwatchColour(), GetSysColor(COLOR_BTNFACE));
        Check(d, D::IDC_EACH_CH, true);
        EXPECT_TRUE(Enabled(d, D::IDC_WIDTH));
        // The width list index equals the pen width, so stored width 3 selects index 3.
        EXPECT_EQ(Sel(d, D::IDC_WIDTH), 3);
        EXPECT_EQ(static_cast<D&>(d).SwatchColour(), RGB(1, 2, 3));
        Check(d, D::IDC_EACH_CH, false);
        EXPECT_FALSE(Enabled(d, D::IDC_WIDTH));
        d.GetWidget()->adjustSize();
        // Screenshot saved for inspection only; nothing is checked against it.
        d.GetWidget()->grab().save(QString::fromStdString(std::string(TestOutputDir()) + "/print_advanced_dlg.png"));
        seen = true;
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(Dump(s), before);
    RunDlg(s, 2, [&](CDialog& d) {
        Part(d, D::PartXy);
        // XYLine[0] = 77 lies outside 0 to 9, and the list falls back to index 1, "Line".
        EXPECT_EQ(Sel(d, D::IDC_XY_TYPE), 1);
        // X-Y mode lists no time-axis or CH-marker font.
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(D::IDC_PART));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetCount(); ++i) {
            EXPECT_NE(static_cast<int>(list->GetItemData(i)), D::PartTimeFont);
            EXPECT_NE(static_cast<int>(list->GetItemData(i)), D::PartChMarkerFont);
        }
        // X-Y mode leaves out both the time-axis and CH-marker fonts, which leaves 12 parts.
        EXPECT_EQ(list->GetCount(), 12);
    }, IDCANCEL);
}

TEST(PrintAdvancedDlg, SelectionKeysOnOkAndCancel) {
    EnsureApplication();
    SetProfileStore(nullptr);
    WriteProfileInt("Print", "PulseCh", -1);  // reads as P1
    // SelectPart is read as a list index; in time-axis mode index 4 is the vertical grid line.
    WriteProfileInt("Print", "SelectPart", 4);
    PrintSettings s;
    // Out of range, so the first colour-mode radio is checked.
    s.ColorMode = 7;  // shows "Color"
    const auto before = Dump(s);
    const bool handed = RunDlg(s, 0, [](CDialog& d) {
        EXPECT_EQ(Sel(d, D::IDC_PULSE_CH), 0);
        EXPECT_EQ(d.GetCheckedRadioButton(D::IDC_COLOR_MODE, D::IDC_COLOR_MODE + 2), D::IDC_COLOR_MODE);
        EXPECT_EQ(static_cast<D&>(d).SelectedPart(), D::PartVLine);  // list index 4 in time-axis mode
        Part(d, D::PartPulse);
        Pick(d, D::IDC_PULSE_CH, 1);
        Pick(d, D::IDC_WIDTH, 4);  // edited, then cancelled
        Part(d, D::PartLogic);
        Pick(d, D::IDC_LOGIC_CH, 12);
        Part(d, D::PartAnalog);
        Pick(d, D::IDC_ANALOG_CH, 7);
        Part(d, D::PartGauge);
    }, IDCANCEL);
    // Cancel hands nothing back, so the pulse width edit is lost and the dump matches.
    EXPECT_FALSE(handed);
    EXPECT_EQ(Dump(s), before);
    // Cancel still writes the selection keys. Gauge, the last part chosen, sits at list index 8 in
    // time-axis mode.
    EXPECT_EQ(GetProfileInt("Print", "SelectPart", -9), 8u);
    EXPECT_EQ(GetProfileInt("Print", "PulseCh", -9), 1u);
    EXPECT_EQ(GetProfileInt("Print", "LogicCh", -9), 12u);
    EXPECT_EQ(GetProfileInt("Print", "AnalogCh", -9), 7u);
    // No graph was picked in time-axis mode, so Graph is written as 0.
    EXPECT_EQ(GetProfileInt("Print", "Graph", -9), 0u);
    // X-Y mode keeps its part index apart; OK writes the keys too.
    RunDlg(s, 2, [](CDialog& d) { Part(d, D::PartGauge); Pick(d, D::IDC_GRAPH, 5); });
    // In X-Y mode the gauge sits at list index 6 and is stored under SelectPartXY, leaving
    // SelectPart at 8.
    EXPECT_EQ(GetProfileInt("Print", "SelectPartXY", -9), 6u);
    EXPECT_EQ(GetProfileInt("Print", "SelectPart", -9), 8u);
    EXPECT_EQ(GetProfileInt("Print", "Graph", -9), 5u);
}

// The miniature page follows the edits at once: a picked colour and a wider pen of a part
// show up in the preview's pixels, in both modes.
TEST(PrintAdvancedDlg, PreviewShowsTheEditedPart) {
    EnsureApplication();
    auto oldColour = SetColorDialogHandler([](ColorDialogRequest& r) { r.colour = kPicked; return true; });
    // Grabs the preview frame, saves it, and counts the pixels exactly equal to kPicked, with
    // alpha masked off.
    auto shot = [](CDialog& d, const char* name) {
        QWidget* frame = d.GetDlgItem(D::IDC_PREVIEW)->GetWidget();
        const QImage image = frame->grab().toImage();
        image.save(QString::fromStdString(std::string(TestOutputDir()) + "/" + name));
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == 0x0A141E;  // kPicked
        return n;
    };
    struct PreviewCase {
        const char* name;
        int mode, part, width;  // width: the list index that widens the part's pen
        std::function<void(CDialog&)> before;
    };
    const PreviewCase cases[] = {
        {"grid frame", 0, D::PartGridFrame, 4, [](CDialog&) {}},
        {"analog CH3", 0, D::PartAnalog, 4,
         [](CDialog& d) { Part(d, D::PartAnalog); Check(d, D::IDC_EACH_CH, true); Pick(d, D::IDC_ANALOG_CH, 2); }},
        {"X-Y graph 2", 2, D::PartXy, 4,
         [](CDialog& d) { Part(d, D::PartXy); Check(d, D::IDC_EACH_GRAPH, true); Pick(d, D::IDC_GRAPH, 1); }},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfileStore(nullptr);
        PrintSettings s;
        bool seen = false;
        RunDlg(s, c.mode, [&](CDialog& d) {
            QWidget* frame = d.GetDlgItem(D::IDC_PREVIEW)->GetWidget();
            // 120 x 64 mm at the screen's resolution, in its frame.
            EXPECT_NEAR(frame->width(), 120 * frame->logicalDpiX() / 25.4 + 4, 2);
            EXPECT_NEAR(frame->height(), 64 * frame->logicalDpiY() / 25.4 + 4, 2);
            c.before(d);
            Part(d, c.part);
            const std::string stem = std::string("print_advanced_preview_") + (c.mode == 2 ? "xy" : "time");
            // Default settings use no kPicked, so before the colour pick the preview must contain
            // none of it.
            EXPECT_EQ(shot(d, (stem + "_before.png").c_str()), 0);
            Click(d, D::IDC_COLOR);
            // Index 0 is the thinnest pen, the baseline that the wider pen is measured against.
            Pick(d, D::IDC_WIDTH, 0);
            const int thin = shot(d, "print_advanced_preview_thin.png");
            EXPECT_GT(thin, 0);
            Pick(d, D::IDC_WIDTH, c.width);
            // The wider pen must colour more than half again as many pixels. For example, thin =
            // 200 needs more than 300, with integer division.
            EXPECT_GT(shot(d, (stem + ".png").c_str()), thin * 3 / 2);
            seen = true;
        });
        EXPECT_TRUE(seen);
    }
    SetColorDialogHandler(oldColour);
}
