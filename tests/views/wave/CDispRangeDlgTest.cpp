// The display range dialog: numbers relative to the trigger, typed values clamped in 64
// bits (a number past 2^32 never wraps onto a small sample), a swapped pair corrected and
// refused once, Reset, numbers-only files, and the view's command applying only a change.
#include <gtest/gtest.h>

#include <QWidget>

#include "WaveViewHarness.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "views/wave/DispRangeDlg.h"

namespace {

using wavetest::OutputPath;
using wavetest::ViewHarness;
using wavetest::WriteFixture;

void Type(CDialog& d, UINT id, const char* text) {
    d.GetDlgItem(id)->SetWindowText(text);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), 0);
}
CString Text(CWnd& d, UINT id) {
    CString t;
    d.GetDlgItem(id)->GetWindowText(t);
    return t;
}
void Ok(CDialog& d) { d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

void Fill(CDispRangeDlg& dlg, bool numbersOnly) {
    dlg.m_minimum = 0;
    dlg.m_maximum = 4999;
    dlg.m_offset = -1000;  // the trigger at sample 1000
    dlg.m_numbersOnly = numbersOnly;
    dlg.m_interval = 0.001;
    dlg.m_start = 0;
    dlg.m_end = 4999;
}

}  // namespace

TEST(CDispRangeDlg, TriggerOffsetClampAndSwap) {
    EnsureApplication();
    CDispRangeDlg dlg;
    Fill(dlg, true);
    MessageBoxRecorder boxes;
    std::vector<CString> seen;
    std::vector<bool> oks;
    ModalAnswer answer([&](CDialog& d) {
        seen.push_back(Text(d, CDispRangeDlg::IDC_START));       // "-1000": sample 0
        seen.push_back(Text(d, CDispRangeDlg::IDC_START_TIME));  // " (-1000)"
        seen.push_back(Text(d, CDispRangeDlg::IDC_LIMIT));
        Type(d, CDispRangeDlg::IDC_START, "0");
        oks.push_back(dlg.m_start == 1000);
        // 2^32 + 100: clamped to the maximum, never sample 100 + 1000.
        Type(d, CDispRangeDlg::IDC_END, "4294967396");
        oks.push_back(dlg.m_end == 4999);
        // An end below the start: swapped and refused once, accepted the second time.
        Type(d, CDispRangeDlg::IDC_END, "-500");
        oks.push_back(!dlg.Validate(false));
        seen.push_back(Text(d, CDispRangeDlg::IDC_START) + "|" + Text(d, CDispRangeDlg::IDC_END));
        oks.push_back(dlg.Validate(false));
        // Reset: the whole file.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CDispRangeDlg::IDC_RESET, BN_CLICKED), 0);
        oks.push_back(dlg.m_start == 0 && dlg.m_end == 4999);
        // The up arrow raises.
        NMUPDOWN nm{};
        nm.hdr.idFrom = CDispRangeDlg::IDC_START_SPIN;
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = 1;
        LRESULT r = 1;
        d.OnNotify(CDispRangeDlg::IDC_START_SPIN, reinterpret_cast<LPARAM>(&nm), &r);
        oks.push_back(dlg.m_start == 1);
        Type(d, CDispRangeDlg::IDC_START, "abc");
        Ok(d);  // refused with the message
        Type(d, CDispRangeDlg::IDC_START, "10");
        Ok(d);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "-1000");
    EXPECT_EQ(seen[1], " (-1000)");
    EXPECT_EQ(seen[2], "Selection range :  (-1000) to  (3999)");
    EXPECT_EQ(seen[3], "-500|0");
    EXPECT_EQ(oks, std::vector<bool>(6, true));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Enter a numeric value.");
    EXPECT_EQ(dlg.m_start, 1010);
    EXPECT_EQ(dlg.m_end, 4999);
}

TEST(CDispRangeDlg, TimesAndScreenshot) {
    EnsureApplication();
    CDispRangeDlg dlg;
    Fill(dlg, false);
    CString time;
    ModalAnswer answer([&](CDialog& d) {
        PumpFor(20);
        time = Text(d, CDispRangeDlg::IDC_END_TIME);
        d.GetWidget()->grab().toImage().save(QString::fromStdString(OutputPath("wave_dialog_display_range.png")));
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(time.IsEmpty());
    EXPECT_EQ(time.Find('('), -1);  // a time, not a number
}

TEST(CDispRangeDlg, TheViewAppliesOnlyAChangedRange) {
    ViewHarness h;
    wavefix::Code1Options o;
    o.usedAnalog = "1100000000000000";
    o.dataCount = 5000;
    ASSERT_TRUE(h.Open(WriteFixture("disprange.mem", wavefix::WriteCode1File(o)), 800, 500));
    CWaveView& v = h.view;
    v.SetSectionCursor(0, 100, false, 3, false, false);
    v.SetSectionCursor(1, 900, false, 3, false, false);
    {
        ModalAnswer answer([](CDialog& d) {
            Ok(d);
            return IDOK;
        });
        EXPECT_TRUE(v.RunDisplayRangeDialog());  // the section cursors become the range
    }
    EXPECT_EQ(v.Marks().dataStart, 100);
    EXPECT_EQ(v.Marks().dataEnd, 900);
    {
        ModalAnswer answer([](CDialog& d) {
            Ok(d);
            return IDOK;
        });
        EXPECT_FALSE(v.RunDisplayRangeDialog());  // the same range again: nothing
    }
    {
        ModalAnswer answer([](CDialog&) { return IDCANCEL; });
        v.SetSectionCursor(0, 0, false, 3, false, false);
        EXPECT_FALSE(v.RunDisplayRangeDialog());
        EXPECT_EQ(v.Marks().dataStart, 100);
    }
}
