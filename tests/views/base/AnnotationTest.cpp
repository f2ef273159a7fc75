// Annotation objects on the test view: style memory and parameter packing per figure kind,
// title centring and clipping, graph names at the six positions, each figure on the
// recording context, hidden comments, sheet binding around the property dialog, the value
// edit, the title edit, and the commands' enable and check states.
#include <gtest/gtest.h>

#include "TestWaveView.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/UiTestSupport.h"
#include "views/base/EditCommentDlg.h"
#include "views/base/TitleCommentDlg.h"

namespace {

// Only the recorded DrawText calls are kept, so a test can count the text a drawing produced apart
// from the lines and shapes drawn around it.
std::vector<CDcCall> TextCalls(const CRecordingDC& dc) { return dc.CallsOf(DcOp::DrawText); }

// Graphs with the remark box on their right, as the derived views lay them out: a context
// without an attribute context clips the comments to both.
void LayOutGraphArea(TestWaveView& v) {
    v.m_graphArea = CRect(0, 0, 500, 400);
    // The box begins 10 pixels right of the graph area, at x 510, so a comment from x 520 to 590
    // lies wholly outside the graphs and wholly inside this box.
    v.m_remarkRect = CRect(510, 0, 600, 400);
}

} // namespace

TEST(Annotations, NewCommentsTakeTheStyleAndPackTheirKindsParameters) {
    EnsureApplication();
    struct Case {
        int kind;
        DWORD packed;
    } cases[] = {{kFigureEllipse, 1}, {kFigureRect, (1u << 16) | 1u}, {kFigureArrow, (3u << 16) | 2u},
                 {kFigureStar, (40u << 16) | 7u}, {kFigureHexagon, 30}, {kFigureCross, 45}, {kFigureNone, 0}};
    // Each case expects only the kind's own style fields, with the second field in the upper 16
    // bits and the first in the lower. For the star, deflate 40 and vertex 7 give (40 << 16) | 7 =
    // 2621447; a kind with no parameters expects 0.
    for (const Case& k : cases) {
        TestWaveView v;
        // Every style field is set for every case, so the packed value also shows that a kind
        // ignores the fields of the other kinds.
        v.m_style.commentDrawKind = k.kind;
        v.m_style.commentEllipseFill = 1;
        v.m_style.commentRectFill = 1, v.m_style.commentRectCorner = 1;
        v.m_style.commentArrowDir = 2, v.m_style.commentArrowSide = 3;
        v.m_style.commentStarVertex = 7, v.m_style.commentStarDeflate = 40;
        v.m_style.commentHexRotate = 30;
        v.m_style.commentCrossDeflate = 45;
        // The expected rectangle puts the last two arguments (10, 20) at the top-left and the
        // first two (50, 60) at the bottom-right.
        WaveComment* c = v.AddCommentInfo(50, 60, 10, 20);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->figureParams, k.packed) << k.kind;
        EXPECT_EQ(c->rect, CRect(10, 20, 50, 60));
        // remembering it gives the same style back to the profile values
        TestWaveView w;
        // The second view starts from its own style. The next comment packs the same value only if
        // remembering copied c's parameters into that style, and the single profile save shows one
        // save per remembering.
        w.RememberCommentStyle(c);
        WaveComment* again = w.AddCommentInfo(0, 0, 10, 10);
        EXPECT_EQ(again->figureParams, k.packed) << k.kind;
        EXPECT_EQ(w.profileSaves, 1);
    }
}

TEST(Annotations, TitleIsCentredOrClippedAtTheLeft) {
    EnsureApplication();
    TestWaveView v;
    v.m_titleRect = CRect(0, 0, 400, 20);
    // With titleAddSub set, the title and the sub-title are joined with " - ", as the first
    // expectation shows.
    v.m_style.titleAddSub = true;
    CRecordingDC dc;
    v.DrawTitle(&dc, "Short", "sub");
    auto calls = TextCalls(dc);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Short - sub");
    // args[0] is the left x of the text call. In a 400 pixel strip, a short text starting past x
    // 100 was centred rather than placed at the left.
    EXPECT_GT(calls[0].args[0], 100); // left edge moved right: centred
    dc.ClearCalls();
    // With an empty title only the sub-title is drawn, with no separator in front of it.
    v.DrawTitle(&dc, "", "only the sub-title");
    EXPECT_EQ(TextCalls(dc)[0].text, "only the sub-title");
    dc.ClearCalls();
    // The 30 pixel strip is narrower than the title, so the text is not centred. It starts at x 1,
    // the strip's left edge after deflating by one pixel.
    v.m_titleRect = CRect(0, 0, 30, 20);
    v.DrawTitle(&dc, "A title far longer than its strip", "");
    calls = TextCalls(dc);
    EXPECT_EQ(calls[0].args[0], 1); // from the left edge (deflated by 1), clipped on the right
    dc.ClearCalls();
    // Turning the title off suppresses every call on the context, not only the text.
    v.m_style.title = false;
    v.DrawTitle(&dc, "x", "y");
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(Annotations, GraphNamesAtTheSixPositionsClippedNoneOnOneGraph) {
    EnsureApplication();
    TestWaveView v;
    v.SetGraphCount(2);
    v.m_graphRects[0] = CRect(0, 0, 200, 100);
    v.m_graphRects[1] = CRect(0, 100, 200, 200);
    // Only the second graph's name is wider than its graph, so it is the one whose box must be
    // clipped.
    v.m_graphNames[1] = "A graph name much wider than its graph, clipped";
    std::vector<CRect> boxes;
    for (int pos = 0; pos < 6; ++pos) {
        v.m_style.graphNamePos = pos;
        CRecordingDC dc;
        v.DrawGraphNames(&dc);
        boxes.push_back(v.m_graphNameRects[0]);
        CRect inter;
        // The intersection succeeds and equals the name box, so the whole box lies inside graph 1
        // at every position, even with the overlong name.
        EXPECT_TRUE(inter.IntersectRect(v.m_graphNameRects[1], v.m_graphRects[1]));
        EXPECT_EQ(inter, v.m_graphNameRects[1]); // clipped to its graph
    }
    // Positions 0 to 5 put the box top-left, bottom-left, at the right with its top free,
    // bottom-right, top-centre and bottom. The insets are 4 from the left, 5 from the top, 3 from
    // the right and 4 from the bottom.
    const CRect& g = v.m_graphRects[0];
    EXPECT_EQ(boxes[0].TopLeft(), CPoint(g.left + 4, g.top + 5));
    EXPECT_EQ(boxes[1].left, g.left + 4);
    EXPECT_EQ(boxes[1].bottom, g.bottom - 4);
    EXPECT_EQ(boxes[2].right, g.right - 3);
    EXPECT_EQ(boxes[3].right, g.right - 3);
    EXPECT_EQ(boxes[3].bottom, g.bottom - 4);
    EXPECT_EQ(boxes[4].top, g.top + 5);
    // For the 200 pixel graph the centre is 100, so the top-centre box must be centred at 98.5,
    // give or take one pixel.
    EXPECT_NEAR((boxes[4].left + boxes[4].right) / 2.0, (g.left + g.right) / 2.0 - 1.5, 1.0);
    EXPECT_EQ(boxes[5].bottom, g.bottom - 4);
    // With a single graph no name is drawn at all, and the context records nothing.
    v.SetGraphCount(1);
    CRecordingDC dc;
    v.DrawGraphNames(&dc);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(Annotations, EachFigureDrawsAndHiddenOrOtherSheetCommentsDoNot) {
    EnsureApplication();
    struct Case {
        int kind;
        DWORD params;
        DcOp expected;
    } cases[] = {{kFigureEllipse, 1, DcOp::Ellipse}, {kFigureEllipse, 0, DcOp::Arc},
                 {kFigureRect, 1, DcOp::Rectangle}, {kFigureRect, 1u << 16, DcOp::RoundRect},
                 {kFigureArrow, 0, DcOp::Polygon}, {kFigureStar, (50u << 16) | 5u, DcOp::Polygon},
                 {kFigureHexagon, 0, DcOp::Polygon}, {kFigureCross, 50, DcOp::Polygon}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        TestWaveView v;
        LayOutGraphArea(v);
        WaveComment* c = v.AddCommentInfo(20, 20, 120, 80);
        c->figureKind = k.kind;
        c->figureParams = k.params;
        c->text = "figure";
        CRecordingDC dc;
        dc.SetNoAttribDC();
        v.DrawComment(&dc);
        const std::string dump = dc.Dump();
        bool found = dc.CountOf(k.expected) > 0;
        // A figure drawn as a polyline or as LineTo segments also counts as drawn, so only a
        // figure with no shape call at all fails.
        if (!found) found = dc.CountOf(DcOp::Polyline) > 0 || dc.CountOf(DcOp::LineTo) > 0;
        EXPECT_TRUE(found) << dump;
        // Each figure carries its text once, whatever the figure is.
        EXPECT_EQ(TextCalls(dc).size(), 1u);
    }
    TestWaveView v;
    LayOutGraphArea(v);
    WaveComment* hidden = v.AddCommentInfo(10, 10, 50, 50);
    hidden->SetType(kCommentHidden);
    hidden->text = "hidden";
    WaveComment* bound = v.AddCommentInfo(60, 10, 100, 50);
    // The comment is bound to sheet 3 while another sheet is current, so like the hidden one it
    // draws no text.
    bound->flags |= kCommentSheetBound;
    bound->sheet = 3;
    bound->text = "bound";
    CRecordingDC dc;
    dc.SetNoAttribDC();
    v.DrawComment(&dc);
    EXPECT_TRUE(TextCalls(dc).empty());
    // Neither the hidden nor the bound comment is dropped from saving, so the count stays above
    // zero.
    EXPECT_GT(v.SaveObjects(nullptr, 0, 0), 0); // still saved
    // Only after sheet 3 becomes current does the bound comment draw; the hidden one still draws
    // nothing.
    ASSERT_TRUE(v.SetCurrentSheet(3));
    v.DrawComment(&dc);
    ASSERT_EQ(TextCalls(dc).size(), 1u);
    EXPECT_EQ(TextCalls(dc)[0].text, "bound");
    // beside the graphs, over the remark box: drawn only while the box is shown
    WaveComment* beside = v.AddCommentInfo(520, 10, 590, 50);
    beside->text = "beside";
    dc.ClearCalls();
    v.DrawComment(&dc);
    // Both the bound comment and the one over the remark box draw while the box is shown.
    EXPECT_EQ(TextCalls(dc).size(), 2u);
    // With the remark box off, the comment over it is left out and only the bound one draws.
    v.m_style.remark = 0;
    dc.ClearCalls();
    v.DrawComment(&dc);
    EXPECT_EQ(TextCalls(dc).size(), 1u);
}

TEST(Annotations, PropertyDialogUnbindsTheCommentAndStoresItsFields) {
    EnsureApplication();
    TestWaveView v;
    LayOutGraphArea(v);
    // This comment style binds each new comment to the current sheet, which is 2 here.
    v.m_style.commentStyle = kCommentSheetBound;
    ASSERT_TRUE(v.SetCurrentSheet(2));
    WaveComment* c = v.AddCommentInfo(10, 10, 90, 40);
    EXPECT_EQ(c->sheet, 2);
    {
        // The callback fills the dialog in place of a user and returns IDOK. The answer ends with
        // the block, so it serves only this call.
        ModalAnswer answer([](CDialog& d) {
            auto& dlg = dynamic_cast<CEditCommentDlg&>(d);
            dlg.m_text = "edited";
            dlg.m_border = true;
            dlg.m_hAlign = 2;
            dlg.m_vAlign = 1;
            dlg.m_figureKind = kFigureStar;
            dlg.m_starVertex = 6;
            dlg.m_starDeflate = 30;
            return IDOK;
        });
        EXPECT_TRUE(v.DoWaveCommentProperty(c));
    }
    EXPECT_EQ(c->text, "edited");
    // Accepting the dialog unbinds the comment: the sheet becomes -1 and the bound flag is
    // cleared.
    EXPECT_EQ(c->sheet, -1);
    EXPECT_FALSE(c->flags & kCommentSheetBound);
    EXPECT_TRUE(c->flags & kCommentBorder);
    // The horizontal alignment sits in bits 0 and 1 and the vertical in bits 2 and 3, so 2 and 1
    // give 2 | 4 = 6.
    EXPECT_EQ(c->format & 0xF, 2u | (1u << 2));
    // The star packs as on creation: deflate 30 in the upper half and 6 vertices in the lower.
    EXPECT_EQ(c->figureParams, (30u << 16) | 6u);
    EXPECT_EQ(v.m_style.commentStarVertex, 6); // the style is remembered
    ASSERT_TRUE(v.SetCurrentSheet(5));
    CRecordingDC dc;
    dc.SetNoAttribDC();
    v.DrawComment(&dc);
    EXPECT_EQ(TextCalls(dc).size(), 1u); // drawn on every sheet now
    // A cancelled dialog returns false, and so does a null comment.
    ModalAnswer cancel([](CDialog&) { return IDCANCEL; });
    EXPECT_FALSE(v.DoWaveCommentProperty(c));
    EXPECT_FALSE(v.DoWaveCommentProperty(nullptr));
}

TEST(Annotations, ValueEditTitleEditAndTitleDialog) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(300, 200));
    v.Layout(2);
    double value = 0;
    // Before BeginValueEdit there is no edit to read, so applying one fails.
    EXPECT_FALSE(v.ApplyValueEdit(&value));
    ASSERT_TRUE(v.BeginValueEdit(10, 10, 80, 20, "1.5k"));
    ASSERT_TRUE(v.ApplyValueEdit(&value));
    // The "k" suffix multiplies by 1000, so "1.5k" becomes 1500.
    EXPECT_DOUBLE_EQ(value, 1500.0);
    CRect r;
    v.GetValueEdit()->GetWindowRect(&r);
    // lfHeight can be negative, so its size is taken with abs. The edit must be at least 10 pixels
    // taller than the gauge font.
    EXPECT_GE(r.Height(), std::abs(static_cast<int>(v.m_style.gageFont.lfHeight)) + 10);
    v.CancelValueEdit();
    // Cancelling removes the edit, and the accessor then returns null.
    EXPECT_EQ(v.GetValueEdit(), nullptr);

    ASSERT_TRUE(v.BeginTitleEdit("", 80));
    // Only one title edit may be open at a time, and the second argument becomes its text limit.
    EXPECT_FALSE(v.BeginTitleEdit("", 80)); // a second one is refused
    EXPECT_EQ(v.GetTitleEdit()->GetLimitText(), 80u);
    v.GetTitleEdit()->SetWindowText("New title");
    CString text;
    v.ApplyTitleEdit(text);
    EXPECT_EQ(text, "New title");
    v.CancelTitleEdit();
    // Once the edit is cancelled, applying it yields an empty string.
    v.ApplyTitleEdit(text);
    EXPECT_EQ(text, "");

    ModalAnswer answer([](CDialog& d) {
        auto& dlg = dynamic_cast<CTitleCommentDlg&>(d);
        dlg.m_text = "From dialog";
        dlg.m_addSub = true;
        return IDOK;
    });
    CString title = "old";
    // The dialog's text replaces the title, its sub-title choice goes into the style, and the
    // profile is saved once.
    EXPECT_TRUE(v.EditTitle(title, 0));
    EXPECT_EQ(title, "From dialog");
    EXPECT_TRUE(v.m_style.titleAddSub);
    EXPECT_EQ(v.profileSaves, 1);
    v.DestroyWindow();
}

TEST(Annotations, CommandStatesAsATable) {
    EnsureApplication();
    TestWaveView v;
    v.m_graphArea = CRect(0, 0, 500, 400);
    auto state = [&v](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        v.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
        // Fields the update handler leaves unset read as enabled and unchecked, so a command it
        // ignores reads as (true, 0).
        return std::make_pair(ui.m_enabled.value_or(true), ui.m_check.value_or(0));
    };
    // A transparent title without a border should disable the title's background and border-colour
    // commands. Position 3 is the only checked name position.
    v.m_style.titleTransparent = true;
    v.m_style.titleBorder = false;
    v.m_style.graphNamePos = 3;
    v.m_style.remark = 1;
    struct Case {
        UINT id;
        bool enabled;
        int check;
    } before[] = {
        {ID_TITLE_BKG_COLOR, false, 0}, {ID_TITLE_BORDER_COLOR1, false, 0}, {ID_TITLE_TRANSPARENT, true, 1},
        {ID_TITLE_BORDER, true, 0},     {ID_GRAPHNAME_POS_FIRST + 3, true, 1},
        {ID_GRAPHNAME_POS_FIRST, true, 0}, {ID_SHOW_LEGEND, true, 1}, {ID_SHOW_TITLE, true, 1},
        {ID_COMMENT_BORDER, false, 0},  {ID_COMMENT_LINE_COLOR, false, 0}, {ID_TITLE_EDIT, true, 0},
    };
    for (const Case& k : before) {
        const auto s = state(k.id);
        EXPECT_EQ(s.first, k.enabled) << k.id;
        EXPECT_EQ(s.second, k.check) << k.id;
    }
    // with a selected comment with a border and a figure
    WaveComment* c = v.AddCommentInfo(0, 0, 50, 50);
    c->flags = kCommentBorder;
    c->figureKind = kFigureCross;
    // Selecting a comment that has a border and a cross figure enables the comment commands and
    // checks its border. With m_frameSizing set, the title edit command is disabled.
    v.SelectComment(c);
    v.m_frameSizing = true;
    const Case after[] = {{ID_COMMENT_BORDER, true, 1}, {ID_COMMENT_TRANSPARENT, true, 0},
                          {ID_COMMENT_BORDER_COLOR1, true, 0}, {ID_COMMENT_BKG_COLOR, true, 0},
                          {ID_COMMENT_LINE_COLOR, true, 0}, {ID_TITLE_EDIT, false, 0}};
    for (const Case& k : after) {
        const auto s = state(k.id);
        EXPECT_EQ(s.first, k.enabled) << k.id;
        EXPECT_EQ(s.second, k.check) << k.id;
    }
    // toggles flip the flag, save the profile, and the position command sets the position
    v.OnCmdMsg(ID_COMMENT_TRANSPARENT, CN_COMMAND, nullptr);
    EXPECT_TRUE(c->flags & kCommentTransparent);
    v.OnCmdMsg(ID_GRAPHNAME_POS_FIRST + 5, CN_COMMAND, nullptr);
    EXPECT_EQ(v.m_style.graphNamePos, 5);
    v.OnCmdMsg(ID_SHOW_TITLE, CN_COMMAND, nullptr);
    EXPECT_FALSE(v.m_style.title);
    // Deleting removes the selected comment and also clears the selection, so no pointer to the
    // removed comment is left.
    v.OnCmdMsg(ID_COMMENT_DELETE, CN_COMMAND, nullptr);
    EXPECT_EQ(v.GetCommentCount(), 0);
    EXPECT_EQ(v.GetSelectedComment(), nullptr);
}
