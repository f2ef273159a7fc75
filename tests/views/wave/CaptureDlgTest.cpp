// "Capture Settings": the colour choice is open only while the format is the metafile, at
// opening and after every radio; the three choices come back on OK. A picture of the
// dialog goes into the build tree.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/CaptureDlg.h"

namespace {

// Control ids of the dialog's radios and of the colour combo with its label; kClipboard..kFile and
// kMeta..kBitmap are the two radio ranges that Choose is given.
constexpr int kClipboard = 1516, kFile = 1517, kMeta = 1514, kBitmap = 1515, kColour = 1083, kColourLabel = 1084;

// CheckRadioButton sends no notification, so the BN_CLICKED message is what lets the dialog react
// to the choice as it would to a user's click.
void Choose(CDialog& d, int first, int last, int id) {
    d.CheckRadioButton(first, last, id);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)));
}

// Fails the test when either control is missing or when the combo and its label disagree; a
// missing control counts as closed.
bool ColourOpen(CDialog& d) {
    CWnd* combo = d.GetDlgItem(kColour);
    CWnd* label = d.GetDlgItem(kColourLabel);
    EXPECT_TRUE(combo && label);
    if (!combo || !label) return false;
    EXPECT_EQ(combo->IsWindowEnabled(), label->IsWindowEnabled());
    return combo->IsWindowEnabled() != FALSE;
}

}  // namespace

TEST(CaptureDlg, ColourChoiceOnlyForTheMetafile) {
    EnsureApplication();
    struct Step {
        int id;       // the radio chosen
        bool colour;  // the colour choice open after it
    };
    struct Case {
        const char* what;
        int method;  // the format at opening
        bool colourAtOpen;
        std::vector<Step> steps;
    } cases[] = {
        {"metafile", 0, true, {{kBitmap, false}, {kFile, false}, {kMeta, true}, {kClipboard, true}}},
        {"bitmap", 1, false, {{kClipboard, false}, {kMeta, true}, {kFile, true}, {kBitmap, false}}},
        {"nothing chosen yet", -1, false, {{kMeta, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCaptureDlg dlg;
        // Device 0 at opening, so the metafile case can see the file radio turn it into 1 on OK.
        dlg.m_nDevice = 0;
        // Method -1 opens with no format radio checked, and the colour choice must then start
        // closed.
        dlg.m_nMethod = c.method;
        // The combo's selection at opening is checked against this index.
        dlg.m_nMetaColor = 1;
        bool ran = false;
        // The handler stands in for the user while DoModal runs; the previous one is put back
        // after DoModal returns.
        auto old = SetModalDialogHandler([&](CDialog& d) {
            ran = true;
            EXPECT_EQ(ColourOpen(d), c.colourAtOpen);
            auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(kColour));
            EXPECT_NE(combo, nullptr);
            if (combo) {
                EXPECT_EQ(combo->GetCount(), 3);
                EXPECT_EQ(combo->GetCurSel(), 1);
            }
            for (const Step& s : c.steps) {
                // kMeta and kBitmap belong to the format group and the others to the destination
                // group, so each step passes its own group's range.
                const bool format = s.id == kMeta || s.id == kBitmap;
                Choose(d, format ? kMeta : kClipboard, format ? kBitmap : kFile, s.id);
                EXPECT_EQ(ColourOpen(d), s.colour) << s.id;
            }
            // Only the metafile case leaves the dialog in the state that OK returns: to file,
            // metafile, and the third colour entry, read back as 1, 0 and 2.
            if (c.method == 0) {
                // Metafile, to file, monochrome: the picture shows the choice open.
                Choose(d, kClipboard, kFile, kFile);
                Choose(d, kMeta, kBitmap, kMeta);
                if (combo) combo->SetCurSel(2);
                d.GetWidget()->adjustSize();
                d.GetWidget()->grab().save(QString::fromStdString(std::string(TestOutputDir()) + "/capture_dlg.png"));
            }
            // Ending the dialog with the OK click is what makes it copy its controls into the m_n
            // members checked below.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(IDOK)));
            return IDOK;
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        SetModalDialogHandler(old);
        // Without this, a handler that never ran would leave every check inside it unchecked.
        ASSERT_TRUE(ran);
        if (c.method == 0) {
            EXPECT_EQ(dlg.m_nDevice, 1);
            EXPECT_EQ(dlg.m_nMethod, 0);
            EXPECT_EQ(dlg.m_nMetaColor, 2);
        }
    }
}
