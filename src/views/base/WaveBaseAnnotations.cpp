// The annotation objects of CWaveBaseView: their pop-up commands, in-place edits, comment
// list operations and the style memory of new comments.
#include <algorithm>
#include <cstdlib>

#include "common/NumberParse.h"
#include "common/ProfileValues.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CEdit.h"
#include "views/base/EditCommentDlg.h"
#include "views/base/TitleCommentDlg.h"
#include "views/base/WaveBaseView.h"

namespace {

// The packed figure parameter of a figure kind from the separate style values.
DWORD PackFigureParams(int kind, int p1, int p2) {
    // Single-value kinds store p1 whole; two-value kinds put the low 16 bits of p2 in the high
    // half and of p1 in the low half, e.g. p1 3, p2 2 gives 0x00020003. Any other kind gives 0.
    switch (kind) {
    case kFigureEllipse:
    case kFigureHexagon:
    case kFigureCross: return static_cast<DWORD>(p1);
    case kFigureRect:
    case kFigureArrow:
    case kFigureStar: return (static_cast<DWORD>(p2 & 0xFFFF) << 16) | static_cast<DWORD>(p1 & 0xFFFF);
    default: return 0;
    }
}

} // namespace

// ---- commands -------------------------------------------------------------------------

void CWaveBaseView::MapAnnotationCommands() {
    // Flips a bool style member through its member pointer, runs the redraw action, then saves the
    // profile. The matching update handler shows its check state.
    auto toggle = [this](UINT id, bool WaveProfile::* flag, std::function<void()> after) {
        MapCommand(id, [this, flag, after] {
            m_style.*flag = !(m_style.*flag);
            after();
            SaveProfileSettings();
        });
        MapUpdateUI(id, [this, flag](CCmdUI* ui) { ui->SetCheck(m_style.*flag ? 1 : 0); });
    };
    // Nothing is redrawn or saved when PickColour returns false. No update handler is mapped here;
    // enabling is mapped separately where it applies.
    auto colour = [this](UINT id, COLORREF WaveProfile::* member, std::function<void()> after) {
        MapCommand(id, [this, member, after] {
            if (!PickColour(m_style.*member)) return;
            after();
            SaveProfileSettings();
        });
    };
    // Showing or hiding the title changes the layout, so it relays out; colour and style changes
    // only redraw.
    auto relayout = [this] { RecalcLayout(true, true); };
    auto title = [this] { RedrawTitle(); };
    auto names = [this] { RedrawGraphNames(); };

    // Title strip
    toggle(ID_SHOW_TITLE, &WaveProfile::title, relayout);
    MapCommand(ID_TITLE_FONT, [this] {
        // The drawing uses the font objects, so they are rebuilt from the changed LOGFONT before
        // the redraw.
        if (!PickFont(m_style.titleFont)) return;
        CreateAnnotationFonts();
        RedrawTitle();
        SaveProfileSettings();
    });
    colour(ID_TITLE_TEXT_COLOR, &WaveProfile::titleTextColor, title);
    colour(ID_TITLE_BKG_COLOR, &WaveProfile::titleBkgColor, title);
    // The back colour is offered only while the title is opaque, the same rule the title dialog
    // follows.
    MapUpdateUI(ID_TITLE_BKG_COLOR, [this](CCmdUI* ui) { ui->Enable(!m_style.titleTransparent); });
    colour(ID_TITLE_BORDER_COLOR1, &WaveProfile::titleBorderColor1, title);
    colour(ID_TITLE_BORDER_COLOR2, &WaveProfile::titleBorderColor2, title);
    MapUpdateUI(ID_TITLE_BORDER_COLOR1, [this](CCmdUI* ui) { ui->Enable(m_style.titleBorder); });
    MapUpdateUI(ID_TITLE_BORDER_COLOR2, [this](CCmdUI* ui) { ui->Enable(m_style.titleBorder); });
    toggle(ID_TITLE_TRANSPARENT, &WaveProfile::titleTransparent, title);
    toggle(ID_TITLE_BORDER, &WaveProfile::titleBorder, title);
    // BeginTitleEdit returns false while a title edit is already open; the result is not used
    // here. The limit of 80 matches the dialog's kMaxText.
    MapCommand(ID_TITLE_EDIT, [this] { BeginTitleEdit("", 80); });
    MapUpdateUI(ID_TITLE_EDIT, [this](CCmdUI* ui) { ui->Enable(!m_frameSizing); });
    MapCommand(ID_TITLE_RESIZE, [this] {
        // A client DC needs the window. The command only marks the resize and draws the tracker on
        // the current title rectangle.
        if (!IsWindow()) return;
        CClientDC dc(this);
        m_titleResizing = true;
        m_titleTracker.m_rect = m_titleRect;
        m_titleTracker.Draw(&dc);
    });

    // Graph names
    toggle(ID_SHOW_GRAPHNAME, &WaveProfile::graphName, names);
    toggle(ID_GRAPHNAME_TRANSPARENT, &WaveProfile::graphNameTransparent, names);
    toggle(ID_GRAPHNAME_BORDER, &WaveProfile::graphNameBorder, names);
    colour(ID_GRAPHNAME_TEXT_COLOR, &WaveProfile::graphNameTextColor, names);
    colour(ID_GRAPHNAME_BKG_COLOR, &WaveProfile::graphNameBkgColor, names);
    colour(ID_GRAPHNAME_BORDER_COLOR1, &WaveProfile::graphNameBorderColor1, names);
    colour(ID_GRAPHNAME_BORDER_COLOR2, &WaveProfile::graphNameBorderColor2, names);
    MapCommand(ID_GRAPHNAME_FONT, [this] {
        if (!PickFont(m_style.graphNameFont)) return;
        CreateAnnotationFonts();
        RedrawGraphNames();
        SaveProfileSettings();
    });
    MapCommandRange(ID_GRAPHNAME_POS_FIRST, ID_GRAPHNAME_POS_LAST, [this](UINT id) {
        // The offset from the first id is the position, e.g. ID_GRAPHNAME_POS_FIRST + 2 gives 2.
        // Choosing the current position again neither redraws nor saves.
        const int pos = static_cast<int>(id - ID_GRAPHNAME_POS_FIRST);
        if (pos == m_style.graphNamePos) return;
        m_style.graphNamePos = pos;
        RedrawGraphNames();
        SaveProfileSettings();
    });
    MapUpdateUIRange(ID_GRAPHNAME_POS_FIRST, ID_GRAPHNAME_POS_LAST, [this](CCmdUI* ui) {
        // Exactly the item whose offset equals the stored position is checked.
        ui->SetCheck(static_cast<int>(ui->m_nID - ID_GRAPHNAME_POS_FIRST) == m_style.graphNamePos);
    });

    // Remark box
    MapCommand(ID_SHOW_LEGEND, [this] {
        // The remark setting is an int; any nonzero value turns it off and zero turns it on as 1.
        m_style.remark = m_style.remark ? 0 : 1;
        RecalcLayout(true, true);
        SaveProfileSettings();
    });
    MapUpdateUI(ID_SHOW_LEGEND, [this](CCmdUI* ui) { ui->SetCheck(m_style.remark ? 1 : 0); });
    MapCommand(ID_REMARK_RESIZE, [this] {
        // Same pattern as the title resize: set the flag and draw the tracker on the remark
        // rectangle.
        if (!IsWindow()) return;
        CClientDC dc(this);
        m_remarkResizing = true;
        m_remarkTracker.m_rect = m_remarkRect;
        m_remarkTracker.Draw(&dc);
    });
    colour(ID_REMARK_TEXT_COLOR, &WaveProfile::remarkTextColor, [this] { RedrawRemark(0); });
    MapCommand(ID_REMARK_FONT, [this] {
        if (!PickFont(m_style.remarkFont)) return;
        CreateAnnotationFonts();
        RedrawRemark(1);
        SaveProfileSettings();
    });
}

void CWaveBaseView::MapCommentCommands() {
    MapCommand(ID_COMMENT_FONT, [this] {
        // Returning false on a cancelled pick makes ChangeSelectedComment skip the redraw and the
        // style memory.
        ChangeSelectedComment([this](WaveComment& c) {
            if (!PickFont(c.logFont)) return false;
            // The comment's font object is rebuilt from the new LOGFONT before it is redrawn.
            c.MakeFont();
            return true;
        });
    });
    auto colour = [this](UINT id, COLORREF WaveComment::* member) {
        MapCommand(id, [this, member] {
            ChangeSelectedComment([this, member](WaveComment& c) { return PickColour(c.*member); });
        });
    };
    colour(ID_COMMENT_TEXT_COLOR, &WaveComment::textColour);
    colour(ID_COMMENT_BKG_COLOR, &WaveComment::bkColour);
    colour(ID_COMMENT_BORDER_COLOR1, &WaveComment::borderColour1);
    colour(ID_COMMENT_BORDER_COLOR2, &WaveComment::borderColour2);
    colour(ID_COMMENT_LINE_COLOR, &WaveComment::figureColour);
    auto enableWhen = [this](UINT id, std::function<bool(const WaveComment&)> test) {
        // With no selection the item is disabled and the test is not called.
        MapUpdateUI(id, [this, test](CCmdUI* ui) { ui->Enable(m_selComment && test(*m_selComment)); });
    };
    enableWhen(ID_COMMENT_BKG_COLOR, [](const WaveComment& c) { return !(c.flags & kCommentTransparent); });
    enableWhen(ID_COMMENT_BORDER_COLOR1, [](const WaveComment& c) { return (c.flags & kCommentBorder) != 0; });
    enableWhen(ID_COMMENT_BORDER_COLOR2, [](const WaveComment& c) { return (c.flags & kCommentBorder) != 0; });
    enableWhen(ID_COMMENT_LINE_COLOR, [](const WaveComment& c) { return c.figureKind != kFigureNone; });
    auto flag = [this](UINT id, DWORD bit) {
        MapCommand(id, [this, bit] {
            ChangeSelectedComment([bit](WaveComment& c) {
                // XOR flips only this bit and leaves the comment's other flags as they are.
                c.flags ^= bit;
                return true;
            });
        });
        MapUpdateUI(id, [this, bit](CCmdUI* ui) {
            ui->Enable(m_selComment != nullptr);
            // The check is shown only when a comment is selected and has the bit.
            ui->SetCheck(m_selComment && (m_selComment->flags & bit) ? 1 : 0);
        });
    };
    flag(ID_COMMENT_BORDER, kCommentBorder);
    flag(ID_COMMENT_MULTILINE, kCommentMultiLine);
    flag(ID_COMMENT_TRANSPARENT, kCommentTransparent);
    // DoWaveCommentProperty returns false on null, so with no selection this does nothing.
    MapCommand(ID_COMMENT_PROPERTY, [this] { DoWaveCommentProperty(m_selComment); });
    MapCommand(ID_COMMENT_EDIT, [this] {
        if (m_selComment) BeginCommentEdit(m_selComment);
    });
    MapCommand(ID_COMMENT_DELETE, [this] {
        if (!m_selComment) return;
        DeleteComment(m_selComment);
        // DeleteComment clears the selection only when it matches, and does nothing for a pointer
        // not in the list; clearing it again here leaves no selection either way.
        m_selComment = nullptr;
    });
}

void CWaveBaseView::ChangeSelectedComment(const std::function<bool(WaveComment&)>& fn) {
    // Only a change that reports success is redrawn and remembered as the style of the next new
    // comment.
    if (!m_selComment || !fn(*m_selComment)) return;
    InvalidateComment(m_selComment);
    RememberCommentStyle(m_selComment);
}

void CWaveBaseView::InvalidateComment(const WaveComment* comment) {
    if (!comment || !IsWindow()) return;
    CRect r = comment->rect;
    // Inflated by the tracker's handle size so handles drawn outside the comment's rectangle are
    // cleared too. FALSE leaves the background unerased.
    r.InflateRect(m_commentTracker.m_nHandleSize, m_commentTracker.m_nHandleSize);
    InvalidateRect(&r, FALSE);
}

void CWaveBaseView::RememberCommentStyle(const WaveComment* c) {
    if (!c) return;
    WaveProfile& s = m_style;
    // Every style field of the comment becomes the remembered style, and the profile is saved at
    // the end.
    s.commentStyle = static_cast<int>(c->flags);
    s.commentFormat = static_cast<int>(c->format);
    s.commentTextColor = c->textColour;
    s.commentBkgColor = c->bkColour;
    s.commentBorderColor1 = c->borderColour1;
    s.commentBorderColor2 = c->borderColour2;
    s.commentFont = c->logFont;
    s.commentDrawKind = c->figureKind;
    s.commentDrawLineWidth = c->figureWidth;
    s.commentDrawColor = c->figureColour;
    // Read for every kind but used only by rect, arrow and star, the kinds packed with two values.
    // Each kind updates only its own remembered fields, so other kinds keep their last values.
    const int lo = c->ParamLow(), hi = c->ParamHigh();
    switch (c->figureKind) {
    case kFigureEllipse: s.commentEllipseFill = static_cast<int>(c->figureParams); break;
    case kFigureRect: s.commentRectFill = lo, s.commentRectCorner = hi; break;
    case kFigureArrow: s.commentArrowDir = lo, s.commentArrowSide = hi; break;
    case kFigureStar: s.commentStarVertex = lo, s.commentStarDeflate = hi; break;
    case kFigureHexagon: s.commentHexRotate = static_cast<int>(c->figureParams); break;
    case kFigureCross: s.commentCrossDeflate = static_cast<int>(c->figureParams); break;
    default: break;
    }
    SaveProfileSettings();
}

// ---- in-place edits ------------------------------------------------------------------------

bool CWaveBaseView::BeginEdit(std::unique_ptr<CEdit>& edit, UINT id, DWORD style, CRect rect,
                              const char* text, CFont* font, const LOGFONT& logFont) {
    // The edit is made at least as tall as the font plus 10 pixels, with the height's magnitude
    // capped at kMaxCommentFontHeight. Example: lfHeight -16 gives 26, so a 20-pixel rectangle is
    // stretched to 26. llabs on long long gives a magnitude even for the most negative height.
    const int need = static_cast<int>(std::min<long long>(std::llabs(logFont.lfHeight), kMaxCommentFontHeight)) + 10;
    if (rect.Height() < need) rect.bottom = rect.top + need;
    auto control = std::make_unique<CEdit>();
    // The control is built in a local and moved into the owner's pointer only on success; on
    // failure the local is freed and the owner's pointer is left as it was.
    if (!IsWindow() || !control->Create(style, rect, this, id)) return false;
    control->SetWindowText(text ? text : "");
    if (font && font->GetSafeHandle()) control->SetFont(font);
    // Focus moves to the edit so typing goes into it at once.
    control->SetFocus();
    edit = std::move(control);
    return true;
}

bool CWaveBaseView::BeginTitleEdit(const char* text, int limit) {
    // Only one title edit at a time: an open one makes this return false.
    if (m_titleEdit) return false;
    if (!BeginEdit(m_titleEdit, kTitleEditId, WS_CHILD | WS_VISIBLE | WS_DLGFRAME | ES_AUTOHSCROLL | ES_CENTER,
                   m_titleRect, text, &m_titleFont, m_style.titleFont))
        return false;
    m_titleEdit->SetLimitText(static_cast<UINT>(limit));
    return true;
}

void CWaveBaseView::ApplyTitleEdit(CString& out) {
    // Gives an empty string when no edit is open. It does not close the edit; CancelTitleEdit
    // does.
    out = m_titleEdit ? m_titleEdit->GetWindowText() : CString();
}

void CWaveBaseView::CancelTitleEdit() {
    if (!m_titleEdit) return;
    // The window is destroyed explicitly before the C++ object is released.
    m_titleEdit->DestroyWindow();
    m_titleEdit.reset();
}

bool CWaveBaseView::BeginValueEdit(int left, int top, int right, int bottom, const char* text) {
    // A new value edit replaces one that is still open.
    if (m_valueEdit) CancelValueEdit();
    LOGFONT lf;
    // The LOGFONT only sizes the edit; the gage font from the style stands in when the value font
    // has none.
    if (!m_valueFont.GetLogFont(&lf)) lf = m_style.gageFont;
    if (!BeginEdit(m_valueEdit, kValueEditId, WS_CHILD | WS_VISIBLE | WS_DLGFRAME | ES_AUTOHSCROLL | ES_CENTER,
                   CRect(left, top, right, bottom), text, &m_valueFont, lf))
        return false;
    // All text is selected, so typing replaces the shown value.
    m_valueEdit->SetSel(0, -1);
    m_valueEdit->ScrollCaret();
    return true;
}

bool CWaveBaseView::ApplyValueEdit(double* out) {
    if (!m_valueEdit) return false;
    // Parsed with ParseSiValue; the edit stays open, and true is returned even when out is null.
    if (out) *out = ParseSiValue(m_valueEdit->GetWindowText());
    return true;
}

void CWaveBaseView::CancelValueEdit() {
    if (!m_valueEdit) return;
    m_valueEdit->DestroyWindow();
    m_valueEdit.reset();
}

void CWaveBaseView::BeginCommentEdit(WaveComment* comment) {
    if (!comment) return;
    if (m_commentEdit) {
        // An open edit belongs to the selected comment: its text is committed there before the
        // edit is closed.
        ApplyEditText(m_selComment);
        DestroyInPlaceEdit();
    }
    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    // ES_WANTRETURN makes Enter insert a line break in a multi-line comment instead of going to
    // the parent.
    if (comment->flags & kCommentMultiLine) style |= ES_MULTILINE | ES_WANTRETURN;
    if (!BeginEdit(m_commentEdit, kCommentEditId, style, comment->rect, comment->text, &comment->font,
                   comment->logFont))
        return;
    // The caret after the text, where a note goes on: at its start it sits on the box's edge,
    // where it does not show, and typing would go in front of the text.
    const int end = comment->text.GetLength();
    m_commentEdit->SetSel(end, end);
}

void CWaveBaseView::ApplyEditText(WaveComment* comment) {
    if (!comment || !m_commentEdit) return;
    const CString text = m_commentEdit->GetWindowText();
    // Unchanged text returns without invalidating.
    if (text == comment->text) return;
    comment->text = text;
    // The window still holds the comment as drawn before the edit covered it.
    InvalidateComment(comment);
}

void CWaveBaseView::DestroyInPlaceEdit() {
    if (!m_commentEdit) return;
    m_commentEdit->DestroyWindow();
    m_commentEdit.reset();
}

// ---- comments ----------------------------------------------------------------------------

WaveComment* CWaveBaseView::GetComment(int n) const {
    // Out-of-range indexes at either end give null.
    return n >= 0 && n < static_cast<int>(m_comments.size()) ? m_comments[static_cast<size_t>(n)].get() : nullptr;
}

// Builds a comment from the remembered style and appends it to m_comments, which owns it; the
// returned pointer stays valid until the comment is erased or the list is cleared.
WaveComment* CWaveBaseView::AddCommentInfo(int left, int top, int right, int bottom) {
    auto c = std::make_unique<WaveComment>();
    const WaveProfile& s = m_style;
    c->flags = static_cast<DWORD>(s.commentStyle);
    c->format = static_cast<DWORD>(s.commentFormat);
    c->rect = CRect(left, top, right, bottom);
    // Corners given in any order are sorted, e.g. (50,40,10,20) becomes (10,20,50,40).
    c->rect.NormalizeRect();
    c->textColour = s.commentTextColor;
    c->bkColour = s.commentBkgColor;
    c->borderColour1 = s.commentBorderColor1;
    c->borderColour2 = s.commentBorderColor2;
    c->figureColour = s.commentDrawColor;
    c->figureKind = s.commentDrawKind;
    c->figureWidth = s.commentDrawLineWidth;
    switch (c->figureKind) {
    case kFigureEllipse: c->figureParams = PackFigureParams(kFigureEllipse, s.commentEllipseFill, 0); break;
    case kFigureRect: c->figureParams = PackFigureParams(kFigureRect, s.commentRectFill, s.commentRectCorner); break;
    case kFigureArrow: c->figureParams = PackFigureParams(kFigureArrow, s.commentArrowDir, s.commentArrowSide); break;
    case kFigureStar: c->figureParams = PackFigureParams(kFigureStar, s.commentStarVertex, s.commentStarDeflate); break;
    case kFigureHexagon: c->figureParams = PackFigureParams(kFigureHexagon, s.commentHexRotate, 0); break;
    case kFigureCross: c->figureParams = PackFigureParams(kFigureCross, s.commentCrossDeflate, 0); break;
    default: c->figureParams = 0; break;
    }
    // A sheet-bound style ties the comment to the current sheet; otherwise the sheet is -1.
    c->sheet = (c->flags & kCommentSheetBound) ? GetCurrentSheet() : -1;
    c->logFont = s.commentFont;
    m_comments.push_back(std::move(c));
    return m_comments.back().get();
}

bool CWaveBaseView::CreateComment(int left, int top, int right, int bottom, int type, DWORD anchorSample,
                                  int anchorX, int anchorY, int anchorUnit, int anchorChannel) {
    WaveComment* c = AddCommentInfo(left, top, right, bottom);
    if (!c) return false;
    c->SetType(type);
    c->anchorSample = anchorSample;
    c->anchorUnit = static_cast<BYTE>(anchorUnit);
    c->anchorChannel = static_cast<BYTE>(anchorChannel);
    // Anchor coordinates are stored only for anchored comments; others keep the defaults.
    if (type == kCommentAnchored) {
        c->anchorX = anchorX;
        c->anchorY = anchorY;
    }
    // Hidden comments get no font object.
    if (type != kCommentHidden) c->MakeFont();
    // The new comment becomes the selection and its tracker is drawn.
    SelectComment(c);
    return true;
}

void CWaveBaseView::SelectComment(WaveComment* comment) {
    m_selComment = comment;
    // Clearing the selection also empties the tracker rectangle.
    m_commentTracker.m_rect = comment ? comment->rect : CRect();
    if (comment && IsWindow()) {
        CClientDC dc(this);
        m_commentTracker.Draw(&dc);
    }
}

void CWaveBaseView::DeleteComment(WaveComment* comment) {
    for (auto it = m_comments.begin(); it != m_comments.end(); ++it) {
        if (it->get() != comment) continue;
        CRect trueRect;
        // The tracker's true rectangle, handles included, is read before the tracker is emptied
        // and is the area invalidated afterwards.
        m_commentTracker.GetTrueRect(&trueRect);
        if (m_selComment == comment) m_selComment = nullptr;
        // Erasing destroys the comment; the caller's pointer must not be used after this.
        m_comments.erase(it);
        m_commentTracker.m_rect.SetRectEmpty();
        if (IsWindow()) InvalidateRect(&trueRect, FALSE);
        return;
    }
}

void CWaveBaseView::DeleteAllComments() {
    // Drops every comment and the selection without invalidating the window.
    m_comments.clear();
    m_selComment = nullptr;
}

int CWaveBaseView::SaveObjects(BYTE* buffer, int capacity, int) {
    // The third argument is not used.
    return SaveCommentBlock(m_comments, buffer, capacity);
}

bool CWaveBaseView::ExtractFileCommentBuffer(const BYTE* buffer, int size, int reserved) {
    // An empty buffer or a nonzero reserved value reads nothing and reports success. Extracted
    // comments take the current sheet.
    if (size <= 0 || reserved != 0) return true;
    return ExtractCommentBlock(buffer, static_cast<std::size_t>(size), GetCurrentSheet(), m_comments);
}

// ---- the property dialogs -------------------------------------------------------------------

bool CWaveBaseView::DoWaveCommentProperty(WaveComment* comment) {
    if (!comment) return false;
    CEditCommentDlg dlg(this);
    const WaveProfile& s = m_style;
    dlg.m_text = comment->text;
    dlg.m_textColour = comment->textColour;
    dlg.m_bkColour = comment->bkColour;
    dlg.m_borderColour1 = comment->borderColour1;
    dlg.m_borderColour2 = comment->borderColour2;
    dlg.m_transparent = (comment->flags & kCommentTransparent) != 0;
    dlg.m_border = (comment->flags & kCommentBorder) != 0;
    dlg.m_multiLine = (comment->flags & kCommentMultiLine) != 0;
    dlg.m_font = comment->logFont;
    // The low two bits of format are the horizontal alignment and the next two the vertical, e.g.
    // 0x9 gives 1 and 2.
    dlg.m_hAlign = static_cast<int>(comment->format & 3);
    dlg.m_vAlign = static_cast<int>((comment->format >> 2) & 3);
    dlg.m_figureKind = comment->figureKind;
    dlg.m_figureWidth = comment->figureWidth;
    dlg.m_figureColour = comment->figureColour;
    // The comment's own parameters for its kind, the current style's for the others.
    dlg.m_ellipseFill = s.commentEllipseFill;
    dlg.m_rectFill = s.commentRectFill, dlg.m_rectCorner = s.commentRectCorner;
    dlg.m_arrowDir = s.commentArrowDir, dlg.m_arrowSide = s.commentArrowSide;
    dlg.m_starVertex = s.commentStarVertex, dlg.m_starDeflate = s.commentStarDeflate;
    dlg.m_hexRotate = s.commentHexRotate;
    dlg.m_crossDeflate = s.commentCrossDeflate;
    const int lo = comment->ParamLow(), hi = comment->ParamHigh();
    switch (comment->figureKind) {
    case kFigureEllipse: dlg.m_ellipseFill = static_cast<int>(comment->figureParams); break;
    case kFigureRect: dlg.m_rectFill = lo, dlg.m_rectCorner = hi; break;
    case kFigureArrow: dlg.m_arrowDir = lo, dlg.m_arrowSide = hi; break;
    case kFigureStar: dlg.m_starVertex = lo, dlg.m_starDeflate = hi; break;
    case kFigureHexagon: dlg.m_hexRotate = static_cast<int>(comment->figureParams); break;
    case kFigureCross: dlg.m_crossDeflate = static_cast<int>(comment->figureParams); break;
    default: break;
    }
    // On cancel the comment is left unchanged.
    if (dlg.DoModal() != IDOK) return false;
    comment->text = dlg.m_text;
    comment->textColour = dlg.m_textColour;
    comment->bkColour = dlg.m_bkColour;
    comment->borderColour1 = dlg.m_borderColour1;
    comment->borderColour2 = dlg.m_borderColour2;
    // The three dialog flags and sheet-bound are cleared, and only the three are set again, so the
    // comment ends with sheet-bound off and sheet -1; all other bits are kept.
    DWORD flags = comment->flags & ~(kCommentTransparent | kCommentBorder | kCommentMultiLine | kCommentSheetBound);
    if (dlg.m_transparent) flags |= kCommentTransparent;
    if (dlg.m_border) flags |= kCommentBorder;
    if (dlg.m_multiLine) flags |= kCommentMultiLine;
    comment->flags = flags;
    comment->sheet = -1;
    comment->logFont = dlg.m_font;
    // Bits above the low four are kept and the two alignments replace the rest, e.g. format 0x31
    // with horizontal 2 and vertical 1 becomes 0x36.
    comment->format = (comment->format & ~0xFu) | static_cast<DWORD>(dlg.m_hAlign & 3) |
                      (static_cast<DWORD>(dlg.m_vAlign & 3) << 2);
    comment->figureKind = dlg.m_figureKind;
    comment->figureWidth = dlg.m_figureWidth;
    comment->figureColour = dlg.m_figureColour;
    // The dialog's values for the chosen kind are packed again; the other kinds' dialog values are
    // dropped.
    switch (dlg.m_figureKind) {
    case kFigureEllipse: comment->figureParams = PackFigureParams(kFigureEllipse, dlg.m_ellipseFill, 0); break;
    case kFigureRect: comment->figureParams = PackFigureParams(kFigureRect, dlg.m_rectFill, dlg.m_rectCorner); break;
    case kFigureArrow: comment->figureParams = PackFigureParams(kFigureArrow, dlg.m_arrowDir, dlg.m_arrowSide); break;
    case kFigureStar: comment->figureParams = PackFigureParams(kFigureStar, dlg.m_starVertex, dlg.m_starDeflate); break;
    case kFigureHexagon: comment->figureParams = PackFigureParams(kFigureHexagon, dlg.m_hexRotate, 0); break;
    case kFigureCross: comment->figureParams = PackFigureParams(kFigureCross, dlg.m_crossDeflate, 0); break;
    default: comment->figureParams = 0; break;
    }
    // The font is rebuilt before the invalidated area is redrawn, and the result becomes the style
    // for new comments.
    comment->MakeFont();
    InvalidateComment(comment);
    RememberCommentStyle(comment);
    return true;
}

// The title text and style change only on OK. m_mode goes to the dialog but is not read back, and
// nothing is redrawn here.
bool CWaveBaseView::EditTitle(CString& text, int mode) {
    CTitleCommentDlg dlg(this);
    dlg.m_text = text;
    dlg.m_mode = mode;
    dlg.m_textColour = m_style.titleTextColor;
    dlg.m_bkColour = m_style.titleBkgColor;
    dlg.m_borderColour1 = m_style.titleBorderColor1;
    dlg.m_borderColour2 = m_style.titleBorderColor2;
    dlg.m_border = m_style.titleBorder;
    dlg.m_transparent = m_style.titleTransparent;
    dlg.m_addSub = m_style.titleAddSub;
    dlg.m_font = m_style.titleFont;
    if (dlg.DoModal() != IDOK) return false;
    m_style.titleTextColor = dlg.m_textColour;
    m_style.titleBkgColor = dlg.m_bkColour;
    m_style.titleBorderColor1 = dlg.m_borderColour1;
    m_style.titleBorderColor2 = dlg.m_borderColour2;
    m_style.titleBorder = dlg.m_border;
    m_style.titleTransparent = dlg.m_transparent;
    m_style.titleAddSub = dlg.m_addSub;
    m_style.titleFont = dlg.m_font;
    CreateAnnotationFonts();
    text = dlg.m_text;
    SaveProfileSettings();
    return true;
}

void CWaveBaseView::CreateAnnotationFonts() {
    // Each old font is released before the new one is made from its LOGFONT.
    m_titleFont.DeleteObject();
    m_titleFont.CreateFontIndirect(&m_style.titleFont);
    m_graphNameFont.DeleteObject();
    m_graphNameFont.CreateFontIndirect(&m_style.graphNameFont);
    m_remarkFont.DeleteObject();
    m_remarkFont.CreateFontIndirect(&m_style.remarkFont);
    // The value font is created only when missing, so one already made is kept.
    if (!m_valueFont.GetSafeHandle()) m_valueFont.CreateFontIndirect(&m_style.gageFont);
}
