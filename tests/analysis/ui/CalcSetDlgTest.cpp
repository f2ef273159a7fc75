// The calculation settings dialogs driven headless: lists, channel fields, validation,
// Save (never overwriting, asking again) and Load (all or nothing).
#include <filesystem>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "analysis/AnalysisTestSupport.h"
#include "analysis/CalcSettingsFile.h"
#include "analysis/CalcThread.h"
#include "analysis/ui/CalcSetDlg.h"
#include "common/controls/CInputBoxDlg.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTestSupport.h"
#include "common/controls/ControlsTestSupport.h"

namespace {

// Returns n samples counting up from zero, for example Ramp(4) gives {0, 1, 2, 3}, so the fixture
// document has a known number of samples whatever their values.
std::vector<std::int16_t> Ramp(int n) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    return v;
}

class CalcSetDlgTest : public ::testing::Test {
protected:
    // EnsureApplication must run before any dialog is built; the ASSERT stops SetUp when the
    // fixture cannot be opened. Removing the folder gives each test an empty settings folder: the
    // Save test expects exactly the files it writes, and the empty-folder Load test expects none.
    void SetUp() override {
        EnsureApplication();
        doc = antest::Code1Doc("set.dat", Ramp(40));
        ASSERT_TRUE(doc);
        folder = antest::OutDir() + "/CalcSet";
        std::filesystem::remove_all(folder);
    }
    std::unique_ptr<CLmtrDoc> doc;
    std::string folder;
};

TEST_F(CalcSetDlgTest, ListsStoresAndRefusesBadFields) {
    MessageBoxRecorder msgs;
    CCalcSetDlg dlg;
    dlg.m_pDoc = doc.get();
    dlg.m_strFolder = folder.c_str();
    // The field is later expected to read "30", not this 40, so what the dialog shows for the
    // first channel does not follow this member.
    dlg.m_settings.analog[0].riseFallPercent = 40;
    int items = 0, channels = 0;
    // The answer runs while the dialog is modal; counts are copied into outer variables so they
    // can be checked after DoModal returns.
    ModalAnswer answer([&](CDialog& d) {
        auto& s = static_cast<CCalcSetDlg&>(d);
        items = static_cast<CListBox*>(s.GetDlgItem(CCalcSetDlg::IDC_ITEMS))->GetCount();
        auto* ch = static_cast<CCheckListBox*>(s.GetDlgItem(CCalcSetDlg::IDC_CHANNELS));
        channels = ch->GetCount();
        CString text;
        s.GetDlgItemText(CCalcSetDlg::IDC_RISEFALL, text);
        EXPECT_STREQ(text.GetString(), "30");
        // A bad percentage: the selection does not move and nothing is stored.
        s.SetDlgItemText(CCalcSetDlg::IDC_RISEFALL, "4");
        ch->SetCurSel(1);
        // SetCurSel alone sends no notification, so the change of selection is reported by hand as
        // the list itself would.
        s.SendMessage(WM_COMMAND, MAKEWPARAM(CCalcSetDlg::IDC_CHANNELS, LBN_SELCHANGE), 0);
        // The selection is back on row 0 because "4" was refused; that refusal is the single
        // message counted at the end.
        EXPECT_EQ(ch->GetCurSel(), 0);
        SaveScreenshot(s, "analysis-calc-settings");
        // Once valid values are in, they must reach m_settings when OK is pressed.
        s.SetDlgItemText(CCalcSetDlg::IDC_RISEFALL, "20");
        s.SetDlgItemText(CCalcSetDlg::IDC_LEVEL, "1.25");
        static_cast<CComboBox*>(s.GetDlgItem(CCalcSetDlg::IDC_SLOPE))->SetCurSel(1);
        // Item checks: "O&FF" keeps OPERATING RATE, the channel row 1 (a logic bit) off.
        s.SendMessage(WM_COMMAND, MAKEWPARAM(CCalcSetDlg::ID_ITEMS_OFF, 0), 0);
        ch->SetCheck(1, 0);
        s.ClickButton(IDOK);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The item and channel counts expected for this 40-sample fixture.
    EXPECT_EQ(items, 25);
    EXPECT_EQ(channels, 5);
    EXPECT_EQ(dlg.m_settings.analog[0].riseFallPercent, 20.0);
    EXPECT_EQ(dlg.m_settings.analog[0].level, 1.25);
    EXPECT_EQ(dlg.m_settings.analog[0].slope, 1u);
    // After the items' OFF command, only OPERATING RATE stays on, and unchecking channel row 1
    // clears the first logic entry.
    EXPECT_EQ(dlg.m_settings.items[kItemAverage], 0u);
    EXPECT_EQ(dlg.m_settings.items[kItemOperatingRate], 1u);
    EXPECT_EQ(dlg.m_settings.logic[0].enabled, 0u);
    ASSERT_EQ(msgs.texts.size(), 1u);  // the refused percentage
}

TEST_F(CalcSetDlgTest, SaveAsksAgainForATakenNameAndLoadReplacesTheRecord) {
    MessageBoxRecorder msgs;
    // A file named "Taken" with level -7.5 exists before the dialog opens, so the first name typed
    // in the dialog is refused.
    CalcSettings saved = MakeDefaultCalcSettings();
    saved.analog[0].level = -7.5;
    {
        CString taken = "Taken";
        // MakeSettingsPath must return 0 here; the same CString is then the path that
        // SaveSettingsFile writes.
        ASSERT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), taken), 0);
        ASSERT_TRUE(calcsetfile::SaveSettingsFile(taken, saved));
    }
    std::vector<std::string> asked;
    CCalcSetDlg dlg;
    dlg.m_pDoc = doc.get();
    dlg.m_strFolder = folder.c_str();
    ModalAnswer answer([&](CDialog& d) {
        // One answer serves all three modal dialogs, told apart by type. The first input box is
        // answered "Taken", which is refused with a message; the box then opens again with the
        // refused name, and "Fresh" is accepted.
        if (auto* box = dynamic_cast<CInputBoxDlg*>(&d)) {
            asked.push_back(box->m_strText.GetString());
            box->m_strText = asked.size() == 1 ? "Taken" : "Fresh";
            return IDOK;
        }
        if (auto* load = dynamic_cast<CCalcSetLoadDlg*>(&d)) {
            auto* names = static_cast<CListBox*>(load->GetDlgItem(CCalcSetLoadDlg::IDC_NAMES));
            // Two names: the file written before the dialog opened and "Fresh", saved just before
            // Load.
            EXPECT_EQ(names->GetCount(), 2);
            names->SetCurSel(names->FindStringExact(-1, "Taken"));
            load->SendMessage(WM_COMMAND, MAKEWPARAM(CCalcSetLoadDlg::IDC_NAMES, LBN_SELCHANGE), 0);
            return IDOK;
        }
        auto& s = static_cast<CCalcSetDlg&>(d);
        // Level 3 is typed before Save, so "Fresh" holds 3. Load then replaces the whole record
        // with that of "Taken", and OK keeps -7.5.
        s.SetDlgItemText(CCalcSetDlg::IDC_LEVEL, "3");
        s.ClickButton(CCalcSetDlg::IDC_SAVE);
        s.ClickButton(CCalcSetDlg::IDC_LOAD);
        s.ClickButton(IDOK);
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(asked, (std::vector<std::string>{"New Settings", "Taken"}));
    ASSERT_FALSE(msgs.texts.empty());
    EXPECT_EQ(msgs.texts[0], " Settings with the same name exists. Change the name and resave.");
    // The taken file is unchanged; the fresh one holds the edited level.
    CalcSettings back = MakeDefaultCalcSettings();
    ASSERT_TRUE(calcsetfile::LoadSettingsFile((folder + "/Fresh").c_str(), back));
    EXPECT_EQ(back.analog[0].level, 3.0);
    EXPECT_EQ(dlg.m_settings.analog[0].level, -7.5);
    EXPECT_EQ(std::string(dlg.m_strLoadedPath.GetString()), folder + "/Taken");
}

TEST_F(CalcSetDlgTest, LoadDialogWithoutSavedSettingsSaysSo) {
    MessageBoxRecorder msgs;
    CCalcSetLoadDlg dlg;
    dlg.m_strFolder = folder.c_str();
    // With an empty folder, the load dialog does not end with OK and shows one message.
    EXPECT_NE(dlg.DoModal(), IDOK);
    ASSERT_EQ(msgs.texts.size(), 1u);
    EXPECT_EQ(msgs.texts[0], "Saved settings cannot be found.");
}

// From the control that has the focus when the dialog opens (the item list), Enter ends the
// dialog with OK and Esc with Cancel; neither presses Load.
TEST_F(CalcSetDlgTest, EnterAndEscFromTheOpeningFocusEndTheDialog) {
    for (const auto& [key, result] :
         {std::pair{Qt::Key_Return, IDOK}, std::pair{Qt::Key_Escape, IDCANCEL}}) {
        MessageBoxRecorder msgs;
        CCalcSetDlg dlg;
        dlg.m_pDoc = doc.get();
        dlg.m_strFolder = folder.c_str();
        bool onItems = false;
        // The key is captured by copy because a structured binding cannot be captured by name in
        // C++17.
        ModalAnswer answer([&, key = key](CDialog& d) {
            QWidget* focus = d.GetWidget()->focusWidget();
            onItems = focus && CWnd::FromWidget(focus) == d.GetDlgItem(CCalcSetDlg::IDC_ITEMS);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // When nothing has the focus, the key goes to the dialog's own widget.
            QCoreApplication::sendEvent(focus ? focus : d.GetWidget(), &press);
            return -1;
        });
        EXPECT_EQ(dlg.DoModal(), result) << key;
        EXPECT_TRUE(onItems) << key;
        // No message may appear: a pressed Load would report the empty folder.
        EXPECT_TRUE(msgs.texts.empty()) << key << ": " << (msgs.texts.empty() ? "" : msgs.texts[0]);
    }
}

} // namespace
