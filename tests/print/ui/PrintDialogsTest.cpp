// The print dialogs: the range section of the detail print (what it offers and selects
// for the cursors and the stored range, how it keeps start before end, what it stores),
// "&Meta files...", and the metafile progress box's Cancel and its parent.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QWidget>

#include "FreedMemoryPattern.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/Profile.h"
#include "platform/ui/CComboBox.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/ui/PrintDialogs.h"

namespace {
// A path in the test program's own scratch folder, where no file of the name lies already.
CString ScratchPath(const std::string& name) {
    return CString((std::filesystem::temp_directory_path() / name).c_str());
}

PrintRangeChoice Cursors(bool a, bool b, std::int64_t posA, std::int64_t posB) {
    PrintRangeChoice c;
    c.noView = false;
    c.cursorAShown = a, c.cursorBShown = b;
    c.cursorAPos = posA, c.cursorBPos = posB;
    return c;
}
} // namespace

TEST(PrintRangeChoice, OfferedItemsSelectionsAndTheStoredRange) {
    // Both cursors hidden: "Display" and "All" only; a stored "Section" shows "Display".
    PrintRangeChoice hidden = Cursors(false, false, 0, 0);
    EXPECT_EQ(hidden.KindCount(), 2);
    EXPECT_EQ(hidden.KindIndexFor(2), 0);
    EXPECT_EQ(hidden.KindIndexFor(1), 1);
    EXPECT_EQ(hidden.StartCodes(), std::vector<int>{kRangeHead});
    EXPECT_EQ(hidden.EndCodes(), std::vector<int>{kRangeTail});
    EXPECT_EQ(hidden.StartFor(4), kRangeHead);  // a hidden cursor gives Head and Tail
    EXPECT_EQ(hidden.EndFor(2), kRangeTail);

    // Cursor B left of A lists B first; "PrtRange" 1 selects B to A and reads back as 1.
    PrintRangeChoice ba = Cursors(true, true, 500, 100);
    EXPECT_EQ(ba.StartCodes(), (std::vector<int>{kRangeHead, kRangeCursorB, kRangeCursorA}));
    EXPECT_EQ(ba.EndCodes(), (std::vector<int>{kRangeCursorB, kRangeCursorA, kRangeTail}));
    EXPECT_EQ(ba.StartFor(1), kRangeCursorB);
    EXPECT_EQ(ba.EndFor(1), kRangeCursorA);
    EXPECT_EQ(PrintRangeChoice::PrtRangeOf(ba.StartFor(1), ba.EndFor(1)), 1);

    // Start A while the end is A: the end moves to the next item after A.
    PrintRangeChoice ab = Cursors(true, true, 100, 500);
    EXPECT_EQ(ab.EndAfterStartChanged(kRangeCursorA, kRangeCursorA), kRangeCursorB);
    EXPECT_EQ(ba.EndAfterStartChanged(kRangeCursorA, kRangeCursorA), kRangeTail);
    EXPECT_EQ(ab.StartAfterEndChanged(kRangeCursorB, kRangeCursorA), kRangeHead);
    EXPECT_EQ(ab.StartAfterEndChanged(kRangeHead, kRangeCursorB), kRangeHead);  // already before

    // Every start and end pair back to "PrtRange".
    const int table[4][4] = {{0, 2, 3, 0}, {5, 0, 1, 4}, {5, 1, 0, 5}, {5, 5, 5, 0}};
    for (int s = 0; s < 4; ++s)
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(PrintRangeChoice::PrtRangeOf(s, e), table[s][e]) << s << " " << e;

    // An X-Y print: with a built-in layout every range control is greyed; a template file
    // enables the kind box.
    PrintRangeChoice xy;
    EXPECT_TRUE(xy.RangeControlsDisabled());
    EXPECT_FALSE(xy.SectionBoxesEnabled(2));
    xy.useTemplateFile = true;
    EXPECT_FALSE(xy.RangeControlsDisabled());
    EXPECT_TRUE(xy.SectionBoxesEnabled(2));
}

// The dialog through the modal hook: the stored range is shown, a changed start moves the
// end, and OK stores "PrtSection" and "PrtRange" into the engine; "&Meta files..." takes a
// path and acts as Print.
TEST(DetailPrintDlg, RangeSectionAndMetaFiles) {
    EnsureApplication();
    SetProfileStore(nullptr);
    CPrtGraph engine;
    PrintSettings s;
    s.PrtSection = 2;
    s.PrtRange = 1;
    engine.SetSettings(s);
    CPrintInfo info;
    info.SetMaxPage(3);
    const CString out = ScratchPath("out.pdf");
    info.m_pd.pdfPath = out;
    {
        CDetailPrintDlg dlg(engine, info);
        dlg.m_choice = Cursors(true, true, 500, 100);
        int seenStart = -1, seenEnd = -1, seenKind = -1;
        ModalAnswer answer([&](CDialog& d) {
            auto& p = static_cast<CDetailPrintDlg&>(d);
            seenStart = p.GetSelectedCode(CDetailPrintDlg::IDC_RANGE_START);
            seenEnd = p.GetSelectedCode(CDetailPrintDlg::IDC_RANGE_END);
            seenKind = p.Combo(CDetailPrintDlg::IDC_RANGE_KIND)->GetCurSel();
            // Start at A (after B): the end moves past it, to Tail.
            p.SelectCode(CDetailPrintDlg::IDC_RANGE_START, kRangeCursorA);
            p.SendMessage(WM_COMMAND, MAKEWPARAM(CDetailPrintDlg::IDC_RANGE_START, CBN_SELCHANGE), 0);
            p.ClickButton(IDOK);
            return IDOK;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(seenKind, 2);
        EXPECT_EQ(seenStart, kRangeCursorB);
        EXPECT_EQ(seenEnd, kRangeCursorA);
        EXPECT_EQ(engine.GetSettings().PrtSection, 2);
        EXPECT_EQ(engine.GetSettings().PrtRange, 4);  // A to Tail
        EXPECT_EQ(info.m_pd.pdfPath, out);
    }
    {
        CDetailPrintDlg dlg(engine, info);
        dlg.m_saveEmfDialog = [](const CString& suggested, CString& path) {
            path = ScratchPath(std::string(suggested.GetString()) + ".emf");
            return true;
        };
        dlg.m_suggestedName = "wave";
        ModalAnswer answer([&](CDialog& d) {
            d.ClickButton(CDetailPrintDlg::IDC_META_FILES);
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(engine.IsEmfOutput());
    }
    {
        // Disabled above a million graph samples: the button does nothing then.
        CPrtGraph other;
        CDetailPrintDlg dlg(other, info);
        dlg.m_metaFilesEnabled = false;
        bool enabled = true;
        ModalAnswer answer([&](CDialog& d) {
            enabled = d.GetDlgItem(CDetailPrintDlg::IDC_META_FILES)->IsWindowEnabled();
            return IDCANCEL;
        });
        dlg.DoModal();
        EXPECT_FALSE(enabled);
        EXPECT_FALSE(other.IsEmfOutput());
    }
}

// Cancel in an armed progress box asks the export to stop; unarmed it only closes.
TEST(EmfProgressDlg, CancelStopsAnArmedExport) {
    EnsureApplication();
    ResetPrintSampleSource();
    CEmfProgressDlg box;
    ASSERT_TRUE(box.Create(nullptr));
    box.SetPage(2);
    CString text;
    box.GetDlgItemText(CEmfProgressDlg::IDC_TEXT, text);
    EXPECT_EQ(text, CString("Saving page 2"));
    box.OnCancel();
    EXPECT_EQ(GetPrintSampleSource().cancelRequested, 0);
    CEmfProgressDlg armed;
    ASSERT_TRUE(armed.Create(nullptr));
    armed.Arm(true);
    armed.OnCancel();
    EXPECT_EQ(GetPrintSampleSource().cancelRequested, 1);
    ResetPrintSampleSource();
}

// The box takes the input of its parent while it shows and gives it back at its close, also
// to a parent its object outlives; a parent that goes first is not touched.
TEST(EmfProgressDlg, DisablesItsParentWhileItShows) {
    EnsureApplication();
    const FreedMemoryPattern pattern;
    auto parent = std::make_unique<Ballasted<CWnd>>();
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    {
        CEmfProgressDlg box;
        ASSERT_TRUE(box.Create(parent.get()));
        EXPECT_FALSE(parent->IsWindowEnabled());
        box.OnCancel();
        EXPECT_TRUE(parent->IsWindowEnabled());
        ASSERT_TRUE(box.Create(parent.get()));
        EXPECT_FALSE(parent->IsWindowEnabled());
    }
    EXPECT_TRUE(parent->IsWindowEnabled());
    CEmfProgressDlg box;
    ASSERT_TRUE(box.Create(parent.get()));
    parent.reset();
    PumpFor(5);
    box.DestroyWindow();
    EXPECT_FALSE(box.IsWindow());
}

// The printer setup of the application's record: it opens on the record's PDF file, paper
// and orientation; OK takes the new paper and orientation and keeps the copies; a PDF file
// without a path keeps the dialog open.
TEST(PrintSetupDlg, EditsThePrinterRecord) {
    EnsureApplication();
    CPrintSetupDlg dlg;
    const CString setup = ScratchPath("setup.pdf"), other = ScratchPath("other.pdf");
    dlg.m_pd.pdfPath = setup;
    dlg.m_pd.copies = 3;
    CString shownPath;
    bool portraitShown = false;
    int refused = 0;
    ModalAnswer answer([&](CDialog& d) {
        auto& p = static_cast<CPrintSetupDlg&>(d);
        p.GetWidget()->adjustSize();
        p.GetWidget()->grab().save(QString(TestOutputDir()) + "/print-setup-dialog.png");
        p.GetDlgItemText(CPrinterPartDlg::IDC_PDF_PATH, shownPath);
        portraitShown = p.IsDlgButtonChecked(CPrintSetupDlg::IDC_PORTRAIT) != 0;
        MessageBoxRecorder boxes;
        p.SetDlgItemText(CPrinterPartDlg::IDC_PDF_PATH, "");
        p.ClickButton(IDOK);
        refused = static_cast<int>(boxes.texts.size());
        p.SetDlgItemText(CPrinterPartDlg::IDC_PDF_PATH, other);
        for (int i = 0; i < PrintPaperCount(); ++i)
            if (PrintPaperCode(i) == 8) p.Combo(CPrintSetupDlg::IDC_PAPER)->SetCurSel(i);
        p.CheckRadioButton(CPrintSetupDlg::IDC_PORTRAIT, CPrintSetupDlg::IDC_LANDSCAPE, CPrintSetupDlg::IDC_LANDSCAPE);
        p.ClickButton(IDOK);
        return IDCANCEL;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownPath, setup);
    EXPECT_TRUE(portraitShown);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(dlg.m_pd.pdfPath, other);
    EXPECT_EQ(dlg.m_pd.paperSize, 8);
    EXPECT_EQ(dlg.m_pd.orientation, 2);
    EXPECT_EQ(dlg.m_pd.copies, 3);
}
