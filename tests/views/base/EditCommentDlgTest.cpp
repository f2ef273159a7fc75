// "Edit Comment" run by the view base on a comment: style bits, arrangement and the packed
// figure word into the controls and back, the controls each figure kind shows, the enabling
// rules, the range refusal on OK and Cancel.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "TestPaths.h"
#include "TestWaveView.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTestSupport.h"
#include "views/base/EditCommentDlg.h"

namespace {
using D = CEditCommentDlg;

// Sends the WM_COMMAND with BN_CLICKED and the control's handle that a real click produces, so the
// dialog's own handlers run.
void Click(CDialog& d, int id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)));
}
// Sets the state before the click, so the handler sees the new state.
void Check(CDialog& d, int id, bool on) {
    d.CheckDlgButton(id, on ? 1 : 0);
    Click(d, id);
}
// SetCurSel alone does not notify the dialog, so CBN_SELCHANGE is sent by hand to make it swap the
// figure controls.
void SelectFigure(CDialog& d, int kind) {
    static_cast<CComboBox*>(d.GetDlgItem(D::IDC_FIGURE))->SetCurSel(kind);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_FIGURE, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(D::IDC_FIGURE)));
}
int Sel(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id))->GetCurSel(); }
// A missing control counts as disabled.
bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowEnabled(); }
// The dialog waits off screen: a control counts as shown when it is not hidden itself.
bool Shown(CDialog& d, int id) { return d.GetDlgItem(id) && !d.GetDlgItem(id)->GetWidget()->isHidden(); }
std::string Text(CDialog& d, int id) { return d.GetDlgItem(id)->GetWindowText().GetString(); }

// The nine figure-parameter controls. Each case expects exactly its own ones shown.
const int kFigureIds[] = {D::IDC_ELLIPSE_FILL, D::IDC_RECT_FILL, D::IDC_RECT_CORNER, D::IDC_ARROW_DIR,
                          D::IDC_ARROW_SIDE, D::IDC_STAR_VERTEX, D::IDC_STAR_DEFLATE, D::IDC_HEX_ROTATE,
                          D::IDC_CROSS_DEFLATE};

// Gives the view a graph area and a remark strip to its right before comments are added.
void LayOut(TestWaveView& v) {
    v.m_graphArea = CRect(0, 0, 500, 400);
    v.m_remarkRect = CRect(510, 0, 600, 400);
}

} // namespace

TEST(EditCommentDlg, CommentToControlsAndBackPerFigureKind) {
    EnsureApplication();
    // The packed word holds the second figure value in the high 16 bits and the first in the low
    // 16. For example, arrow (2 << 16) | 3 is direction 3, side 2. The low two format bits are the
    // horizontal arrangement, the next ones the vertical.
    struct Case {
        const char* name;
        DWORD flags, format;
        int kind;
        DWORD packed;
        std::vector<std::pair<int, std::string>> values;  // shown control -> its text or list index
        const char* label1;
        const char* label2;
    } cases[] = {
        {"none", kCommentTransparent, 0, kFigureNone, 0, {}, nullptr, nullptr},
        {"ellipse", kCommentBorder | kCommentSheetBound, 1 | 8, kFigureEllipse, 1, {{D::IDC_ELLIPSE_FILL, "1"}},
         "&Fill", nullptr},
        {"rectangle", kCommentMultiLine, 2, kFigureRect, (1u << 16) | 0u,
         {{D::IDC_RECT_FILL, "0"}, {D::IDC_RECT_CORNER, "1"}}, "&Fill", "Co&rner"},
        {"arrow", kCommentTransparent | kCommentBorder, 4, kFigureArrow, (2u << 16) | 3u,
         {{D::IDC_ARROW_DIR, "3"}, {D::IDC_ARROW_SIDE, "2"}}, "&Direction", "Arr&ow"},
        {"star", 0, 1 | 4, kFigureStar, (40u << 16) | 7u,
         {{D::IDC_STAR_VERTEX, "7"}, {D::IDC_STAR_DEFLATE, "40"}}, "&Vertex", "D&eflate"},
        {"hexagon", kCommentMultiLine | kCommentBorder, 2 | 8, kFigureHexagon, 30, {{D::IDC_HEX_ROTATE, "30"}},
         "&Rotate", nullptr},
        {"cross", kCommentTransparent, 0, kFigureCross, 100, {{D::IDC_CROSS_DEFLATE, "100"}}, "D&eflate",
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestWaveView v;
        LayOut(v);
        WaveComment* c = v.AddCommentInfo(10, 10, 90, 40);
        ASSERT_NE(c, nullptr);
        c->text = "note";
        // Keeps the comment's type bits and replaces only the style bits with the case's.
        c->flags = (c->flags & kCommentTypeMask) | k.flags;
        c->format = 0x20 | k.format;  // the single-line bit above the arrangement stays
        c->figureKind = k.kind;
        c->figureParams = k.packed;
        c->figureWidth = 3;
        c->bkColour = RGB(1, 2, 3);
        // Snapshot for checking that OK writes back exactly what the dialog read.
        const struct { CString text; DWORD flags, format, figureParams; } before{c->text, c->flags, c->format, c->figureParams};
        bool ran = false;
        // Runs while the dialog is modal; ran proves DoWaveCommentProperty opened it.
        ModalAnswer answer([&](CDialog& d) {
            ran = true;
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_TRANSPARENT) != 0, (k.flags & kCommentTransparent) != 0);
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_BORDER) != 0, (k.flags & kCommentBorder) != 0);
            EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_MULTILINE) != 0, (k.flags & kCommentMultiLine) != 0);
            // For ellipse, 1 | 8 selects horizontal 1 and vertical 2.
            EXPECT_EQ(Sel(d, D::IDC_HALIGN), static_cast<int>(k.format & 3));
            EXPECT_EQ(Sel(d, D::IDC_VALIGN), static_cast<int>(k.format >> 2));
            EXPECT_EQ(Sel(d, D::IDC_FIGURE), k.kind);
            EXPECT_EQ(Text(d, D::IDC_LINE_WIDTH), "3");
            // The three enabling rules.
            EXPECT_EQ(Enabled(d, D::IDC_BK_COLOUR), !((k.flags & kCommentTransparent) && k.kind == kFigureNone));
            EXPECT_EQ(Enabled(d, D::IDC_BORDER2_COLOUR), (k.flags & kCommentBorder) != 0);
            EXPECT_EQ(Enabled(d, D::IDC_VALIGN), (k.flags & kCommentMultiLine) == 0);
            // Only the kind's own controls, with the comment's packed values.
            for (int id : kFigureIds) {
                bool own = false;
                for (const auto& [vid, text] : k.values) {
                    if (vid != id) continue;
                    own = true;
                    // These five are combo boxes, compared by selected index; the others are edits
                    // compared by text.
                    if (id == D::IDC_ELLIPSE_FILL || id == D::IDC_RECT_FILL || id == D::IDC_RECT_CORNER ||
                        id == D::IDC_ARROW_DIR || id == D::IDC_ARROW_SIDE)
                        EXPECT_EQ(std::to_string(Sel(d, id)), text) << id;
                    else
                        EXPECT_EQ(Text(d, id), text) << id;
                }
                EXPECT_EQ(Shown(d, id), own) << id;
            }
            EXPECT_EQ(Shown(d, D::IDC_LABEL1), k.label1 != nullptr);
            EXPECT_EQ(Shown(d, D::IDC_LABEL2), k.label2 != nullptr);
            if (k.label1) { EXPECT_EQ(Text(d, D::IDC_LABEL1), k.label1); }
            if (k.label2) { EXPECT_EQ(Text(d, D::IDC_LABEL2), k.label2); }
            // Fits the dialog to its content and saves one picture per case into the test output
            // directory.
            d.GetWidget()->adjustSize();
            d.GetWidget()->grab().save(QString::fromStdString(std::string(TestOutputDir()) + "/edit_comment_dlg_" +
                                                              k.name + ".png"));
            Click(d, IDOK);
            return IDOK;
        });
        // True because the dialog ended with OK.
        EXPECT_TRUE(v.DoWaveCommentProperty(c));
        ASSERT_TRUE(ran);
        // Back unchanged, but for the sheet binding the view base drops.
        EXPECT_EQ(c->text, before.text);
        EXPECT_EQ(c->flags, before.flags & ~kCommentSheetBound);
        EXPECT_EQ(c->format, before.format);
        EXPECT_EQ(c->figureKind, k.kind);
        EXPECT_EQ(c->figureParams, k.packed);
        EXPECT_EQ(c->figureWidth, 3);
        EXPECT_EQ(c->bkColour, RGB(1, 2, 3));
    }
}

TEST(EditCommentDlg, ControlsChangedWriteTheCommentAndRulesFollow) {
    EnsureApplication();
    TestWaveView v;
    LayOut(v);
    WaveComment* c = v.AddCommentInfo(10, 10, 90, 40);
    ASSERT_NE(c, nullptr);
    c->flags = (c->flags & kCommentTypeMask) | kCommentTransparent;
    c->format = 0;
    c->figureKind = kFigureNone;
    c->figureParams = 0;
    ModalAnswer answer([&](CDialog& d) {
        // A transparent comment without a figure starts with the background colour and its label
        // disabled.
        EXPECT_FALSE(Enabled(d, D::IDC_BK_COLOUR));
        EXPECT_FALSE(Enabled(d, D::IDC_BK_LABEL));
        SelectFigure(d, kFigureEllipse);  // a figure has a background even when transparent
        EXPECT_TRUE(Enabled(d, D::IDC_BK_COLOUR));
        EXPECT_TRUE(Shown(d, D::IDC_ELLIPSE_FILL));
        SelectFigure(d, kFigureArrow);
        EXPECT_FALSE(Shown(d, D::IDC_ELLIPSE_FILL));
        // Direction 1 and side 3 must come back packed as (3 << 16) | 1.
        static_cast<CComboBox*>(d.GetDlgItem(D::IDC_ARROW_DIR))->SetCurSel(1);
        static_cast<CComboBox*>(d.GetDlgItem(D::IDC_ARROW_SIDE))->SetCurSel(3);
        Check(d, D::IDC_MULTILINE, true);
        EXPECT_FALSE(Enabled(d, D::IDC_VALIGN));
        EXPECT_FALSE(Enabled(d, D::IDC_VALIGN_LABEL));
        Check(d, D::IDC_BORDER, true);
        EXPECT_TRUE(Enabled(d, D::IDC_BORDER1_COLOUR));
        EXPECT_TRUE(Enabled(d, D::IDC_BORDER2_LABEL));
        static_cast<CComboBox*>(d.GetDlgItem(D::IDC_HALIGN))->SetCurSel(2);
        Click(d, IDOK);
        return IDOK;
    });
    EXPECT_TRUE(v.DoWaveCommentProperty(c));
    // The low byte holds exactly the three ticked style bits.
    EXPECT_EQ(c->flags & 0xFF, kCommentTransparent | kCommentBorder | kCommentMultiLine);
    // Horizontal 2 and vertical 0 pack to 2.
    EXPECT_EQ(c->format & 0xF, 2u);
    EXPECT_EQ(c->figureKind, kFigureArrow);
    EXPECT_EQ(c->figureParams, (3u << 16) | 1u);
}

TEST(EditCommentDlg, StarDeflateOutOfRangeIsRefusedAndCancelChangesNothing) {
    EnsureApplication();
    TestWaveView v;
    LayOut(v);
    WaveComment* c = v.AddCommentInfo(10, 10, 90, 40);
    ASSERT_NE(c, nullptr);
    c->text = "keep";
    c->figureKind = kFigureStar;
    c->figureParams = (40u << 16) | 5u;
    const struct { CString text; DWORD flags, format, figureParams; } before{c->text, c->flags, c->format, c->figureParams};
    // Captures message boxes instead of showing them, so the range message can be counted.
    MessageBoxRecorder boxes;
    int resultAfterOk = 0;
    ModalAnswer answer([&](CDialog& d) {
        d.SetDlgItemText(D::IDC_TEXT, "changed");
        // A deflate of 95 is refused on OK, while the text change waits in its control.
        d.SetDlgItemText(D::IDC_STAR_DEFLATE, "95");
        Click(d, IDOK);
        // Read right after OK; the refusal keeps the dialog open, so it must not be IDOK.
        resultAfterOk = static_cast<D&>(d).GetModalResult();
        EXPECT_EQ(boxes.texts.size(), 1u);  // the range message; the dialog stays open
        Click(d, IDCANCEL);
        return IDCANCEL;
    });
    // Cancel makes the call return false, and neither the edited text nor the deflate reaches the
    // comment.
    EXPECT_FALSE(v.DoWaveCommentProperty(c));
    EXPECT_NE(resultAfterOk, IDOK);
    EXPECT_EQ(c->text, before.text);
    EXPECT_EQ(c->figureParams, before.figureParams);
    EXPECT_EQ(c->flags, before.flags);
}
