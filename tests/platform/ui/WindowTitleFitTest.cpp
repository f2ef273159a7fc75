// Window titles that a window manager shows whole, and a dialog centred on its owner with
// the size its texts give it: a dialog built from any template, with the longest caption
// a tool dialog shows, and a message box are wide enough for their title bar; a dialog
// whose texts are set after it was built (the About box) sits centred all the same.
#include <algorithm>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "UiTestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WindowTitleFit.h"

namespace {

// What a title bar needs at the least, measured here on its own: the title at a bold face
// of the program's font (a window manager's face runs about a tenth wider), beside the
// window icon, three buttons and the bar's paddings, which took about five bar heights
// under the desktop tier's window manager (a 195-pixel box showed "5849 ...metra").
int TitleBarNeed(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    const int need = fm.horizontalAdvance(title) * 11 / 10 + 5 * (fm.height() + 8);
    // A window never grows past three quarters of the screen for its title: on a small
    // screen or at a large font the window manager cuts the rest.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::min(need, screen->availableGeometry().width() * 3 / 4) : need;
}

} // namespace

TEST(WindowTitleFit, EveryTemplateDialogIsWideEnoughForACaptionWithAFileName) {
    EnsureApplication();
    for (const DialogTemplate& t : AllDialogTemplates()) {
        if (t.caption.IsEmpty())
            continue; // the extra rows of a file dialog: no window of their own
        SCOPED_TRACE("dialog " + std::to_string(t.id) + " \"" + std::string(t.caption.GetString()) + "\"");
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        // The caption a tool dialog shows for the demo's longest file name.
        const CString caption = t.caption + " <DEMO_SHORT.MEM>";
        dlg.SetWindowText(caption);
        dlg.ShowWindow(SW_SHOW);
        PumpFor(5);
        EXPECT_GE(dlg.GetWidget()->frameGeometry().width(), TitleBarNeed(ToQString(caption)));
        dlg.DestroyWindow();
    }
}

TEST(WindowTitleFit, AMessageBoxIsWideEnoughForItsTitle) {
    EnsureApplication();
    const QString title = QStringLiteral("5849 Lumetra");
    for (const char* text : {"Quit 5849 Lumetra?", "OK", ""}) {
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(QString::fromUtf8(text));
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        FitMessageBoxToTitle(box);
        box.show();
        PumpFor(5);
        EXPECT_GE(box.frameGeometry().width(), TitleBarNeed(title)) << text;
        box.hide();
    }
}

// A dialog whose label gets a long text after it was built: centred on its owner, its centre
// is the owner's once it is shown.
TEST(WindowTitleFit, ADialogCentresWithTheSizeItsLaterTextsGiveIt) {
    EnsureApplication();
    std::vector<std::string> errors;
    const auto dialogs = ParseDialogTemplates(R"(
dialog 910 "Late texts"
  static 911 "" at 0 0
  static 912 "" at 1 0
end
)",
                                              &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(100, 80, 1300, 830), nullptr, 0));
    owner.ShowWindow(SW_SHOW);
    PumpFor(5);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(dialogs[0], &owner));
    dlg.ShowWindow(SW_HIDE);
    dlg.SetDlgItemText(911, "5849 Lumetra Version 1.28");
    dlg.SetDlgItemText(912, "A viewer for the waveform files of memory recorders and data loggers, and more.");
    dlg.CenterWindow(&owner);
    dlg.ShowWindow(SW_SHOW);
    PumpFor(5);
    CRect o, d;
    owner.GetWindowRect(&o);
    dlg.GetWindowRect(&d);
    EXPECT_NEAR(d.CenterPoint().x, o.CenterPoint().x, 2) << d.Width();
    EXPECT_NEAR(d.CenterPoint().y, o.CenterPoint().y, 2) << d.Height();
    dlg.DestroyWindow();
}
