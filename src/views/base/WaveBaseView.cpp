/*
 * Holds the machinery the waveform views share: the constructor sizes the off-screen image from
 * the monitors, sets up the three annotation trackers and registers the command maps, and the
 * destructor releases the edits, the image and every GDI object. Every pen and waveform brush
 * colour passes through ConvertColor, so m_colourMode must be set before CreatePens, CreateBkBrush
 * or RecreateItemPens runs. The off-screen image is made on first demand by CreateOffscreen once
 * the window exists, and kept until DeleteOffscreen. Document values, gain and offset, and scaling
 * changes go through the first header of the CLmtrDoc, with neutral results when there is no such
 * document. Value formatting, item labels, the file list text and cached icons serve the derived
 * views.
 */
#include "views/base/WaveBaseView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "common/FontColorFunctions.h"
#include "common/NumberFormat.h"
#include "common/ProfileValues.h"
#include "common/controls/PathFunctions.h"
#include "common/controls/ShellFunctions.h"
#include "common/controls/WindowFunctions.h"
#include "document/LmtrDoc.h"
#include "document/ScalingSnapshot.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CEdit.h"
#include "platform/gdi/CIcon.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/NonClientMetrics.h"

IMPLEMENT_DYNAMIC(CWaveBaseView, CScrollViewEx)

namespace {
constexpr int kColorBtnFace = 15;
} // namespace

CWaveBaseView::CWaveBaseView() : m_style(DefaultWaveProfile()) {
    CSize primary, virtualScreen;
    GetScreenSizes(primary, virtualScreen);
    int w = 0, h = 0;
    GetMonitorRects(&w, &h);
    // Computed once here from the monitor geometry; CreateOffscreen later makes the bitmap at this
    // size.
    m_imageSize = ComputeImageSize(primary, virtualScreen, CSize(w, h));
    SyncCursorLineFromStyle();
    // Each tracker draws a hatched border and resizes from inside; the minimum sizes differ per
    // object, the remark box being the largest at 50 x 20.
    m_titleTracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
    m_titleTracker.m_sizeMin = CSize(20, 5);
    m_remarkTracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
    m_remarkTracker.m_sizeMin = CSize(50, 20);
    m_commentTracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
    m_commentTracker.m_sizeMin = CSize(20, 20);
    MapBaseCommands();
    MapPrintCommands();
    MapAnnotationCommands();
    MapCommentCommands();
}

CWaveBaseView::~CWaveBaseView() {
    DestroyInPlaceEdit();
    CancelTitleEdit();
    CancelValueEdit();
    DeleteOffscreen();
    DeletePens();
    // Item pens are released for every sheet, not only the current one.
    for (int s = 0; s < kSheetCount; ++s) DeleteItemPens(s);
}

CLmtrDoc* CWaveBaseView::GetLmtrDoc() const { return dynamic_cast<CLmtrDoc*>(GetDocument()); }

void CWaveBaseView::FollowScalingChange(const CScalingSnapshot& before) {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc)
        return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    const int sheet = GetCurrentSheet();
    for (const int kind : {static_cast<int>(kAnaKind), static_cast<int>(kPlsKind)}) {
        const bool pulse = kind == kPlsKind;
        for (int n = 0; n < GetItemCount(kind, sheet); ++n) {
            DisplayItem* it = GetItem(kind, sheet, n);
            // Only unit 0 items in use are followed.
            if (!it || !it->inUse || it->unit != 0)
                continue;
            const int ch = static_cast<int>(it->channel);
            const CScalingSnapshot::Scale was = pulse ? before.Pulse(ch) : before.Analog(ch);
            const CScalingSnapshot::Scale now =
                pulse ? CScalingSnapshot::PulseOf(head, ch) : CScalingSnapshot::AnalogOf(head, ch);
            // Skipped when the channel was not stored in the snapshot, when the old gain is 0 (the
            // division below would fail), or when the scaling is unchanged.
            if (!was.stored || was.gain == 0.0 || was == now)
                continue;
            // Each bound goes back to its input value with the old scaling and forward with the
            // new: was gain 2, offset 1, now gain 4, offset 0 turns an upper of 11 into (11 - 1) /
            // 2 = 5, then 5 * 4 + 0 = 20.
            for (double* v : {&it->upper, &it->lower})
                *v = (*v - was.offset) / was.gain * now.gain + now.offset;
        }
    }
}

void CWaveBaseView::OnInitialUpdate() {
    CScrollViewEx::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(100, 100));
}

// Deliberately empty: the derived views compose and draw the picture themselves.
void CWaveBaseView::OnDraw(CDC*) {}

void CWaveBaseView::OnSetFocus(CWnd* pOldWnd) {
    // The flag is set before the base handler runs and cleared after it, so code reached from
    // either handler sees the view as focused.
    m_hasFocus = true;
    CScrollViewEx::OnSetFocus(pOldWnd);
}

void CWaveBaseView::OnKillFocus(CWnd* pNewWnd) {
    CScrollViewEx::OnKillFocus(pNewWnd);
    m_hasFocus = false;
}

// ---- colours, pens and brushes ------------------------------------------------------------

COLORREF CWaveBaseView::ConvertColor(COLORREF colour, bool foreground, COLORREF monoColour) const {
    switch (m_colourMode) {
    // Grey mode passes each colour through ColorToGray; mono mode gives foregrounds monoColour
    // (black by default) and every background white.
    case kColourModeGrey: return ColorToGray(colour);
    case kColourModeMono: return foreground ? monoColour : RGB(255, 255, 255);
    default: return colour;
    }
}

void CWaveBaseView::CreateBkBrush() {
    DeleteBkBrush();
    // The waveform background follows the colour mode; the window brush below does not.
    m_bkBrush.CreateSolidBrush(ConvertColor(m_style.waveBkgColor, false));
}

void CWaveBaseView::DeleteBkBrush() { m_bkBrush.DeleteObject(); }

void CWaveBaseView::CreateWndBkBrush() {
    m_wndBkBrush.DeleteObject();
    m_wndBkBrush.CreateSolidBrush(m_style.wndBkgColor);
    // The window's erase fills with it too: the client area beyond the image matches.
    SetBackgroundColor(m_style.wndBkgColor);
}

void CWaveBaseView::RecreateItemPens(int sheet) {
    // Kinds run from kAnaKind to kLogKind over the items counted on the sheet; the old pen and
    // brush are deleted first, so a repeat call replaces them.
    for (int kind = kAnaKind; kind <= kLogKind; ++kind) {
        const int count = GetItemCount(kind, sheet);
        for (int i = 0; i < count; ++i) {
            DisplayItem* item = GetItem(kind, sheet, i);
            const COLORREF c = ConvertColor(item->colour, true, RGB(0, 0, 0));
            item->pen.DeleteObject();
            item->brush.DeleteObject();
            item->pen.CreatePen(PS_SOLID, item->width, c);
            item->brush.CreateSolidBrush(c);
        }
    }
}

void CWaveBaseView::DeleteItemPens(int sheet) {
    // Indexed by kind, this walks each kind's full capacity rather than its count; items GetItem
    // returns as null are skipped.
    const int capacity[3] = {kAnaItemCount, kPlsItemCount, kLogItemCount};
    for (int kind = kAnaKind; kind <= kLogKind; ++kind)
        for (int i = 0; i < capacity[kind]; ++i)
            if (DisplayItem* item = GetItem(kind, sheet, i)) {
                item->pen.DeleteObject();
                item->brush.DeleteObject();
            }
}

void CWaveBaseView::SyncCursorLineFromStyle() {
    m_cursorLines[0].style = m_style.csrLineStyle;
    m_cursorLines[0].type = m_style.csrLineType;
    m_cursorLines[0].width = m_style.csrLineWidth;
    m_cursorLines[0].colour = m_style.abCsrLineColor;
}

void CWaveBaseView::CreatePens() {
    // The A/B line as the profile values have it now (the derived view reads them after
    // the base is built).
    SyncCursorLineFromStyle();
    for (int i = 0; i < 2; ++i) {
        const CursorLine& line = m_cursorLines[i];
        COLORREF c = line.colour;
        // A nonzero style XORs the colour with the waveform background, kept to 24 bits: green
        // 0x00FF00 on a white 0xFFFFFF background gives 0xFF00FF. Only this style uses the line
        // width; the others draw 1 pixel wide.
        if (line.style) c = (c ^ m_style.waveBkgColor) & 0xFFFFFF;
        c = ConvertColor(c, true, RGB(0, 0, 0));
        m_cursorPens[i].DeleteObject();
        m_cursorPens[i].CreatePen(PS_SOLID, line.style ? line.width : 1, c);
        m_cursorThinPens[i].DeleteObject();
        m_cursorThinPens[i].CreatePen(PS_SOLID, 1, c);
        // The dotted auxiliary pens take the line colour without the XOR.
        const COLORREF plain = ConvertColor(line.colour, true, RGB(0, 0, 0));
        // The user-styled dotted pens: {2, 2} and {2, 1, 1}.
        static const DWORD dots[] = {2, 2};
        // The counts passed below, 2 and 3, are the lengths of these two style arrays.
        static const DWORD dashDots[] = {2, 1, 1};
        LOGBRUSH brush;
        brush.lbStyle = BS_SOLID;
        brush.lbColor = plain;
        m_auxPens[i][0].DeleteObject();
        m_auxPens[i][0].CreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 2, dots);
        m_auxPens[i][1].DeleteObject();
        m_auxPens[i][1].CreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, 3, dashDots);
    }
}

void CWaveBaseView::DeletePens() {
    for (int i = 0; i < 2; ++i) {
        m_cursorPens[i].DeleteObject();
        m_cursorThinPens[i].DeleteObject();
        m_auxPens[i][0].DeleteObject();
        m_auxPens[i][1].DeleteObject();
    }
}

// ---- off-screen image ----------------------------------------------------------------------

CSize CWaveBaseView::ComputeImageSize(CSize primary, CSize virtualScreen, CSize largest) {
    // A missing largest monitor counts as the primary screen. Example: primary 1920x1080, virtual
    // 3840x1080, largest 1920x1080 gives width max(1920, min(3840, 3840)) = 3840 and height
    // max(1080, min(2160, 1080)) = 1080.
    if (largest.cx <= 0 || largest.cy <= 0) largest = primary;
    return CSize(std::max<LONG>(primary.cx, std::min<LONG>(2 * largest.cx, virtualScreen.cx)),
                 std::max<LONG>(primary.cy, std::min<LONG>(2 * largest.cy, virtualScreen.cy)));
}

bool CWaveBaseView::CreateOffscreen() {
    // Repeat calls return true at once; before the window exists nothing is made.
    if (m_offscreenCreated) return true;
    if (!IsWindow()) return false;
    CClientDC dc(this);
    if (!m_memDC.CreateCompatibleDC(&dc)) return false;
    // At least 1 x 1, so a zero image size still yields a bitmap.
    const CSize size(std::max<LONG>(1, m_imageSize.cx), std::max<LONG>(1, m_imageSize.cy));
    if (!m_bitmap.CreateSlidingBitmap(size.cx, size.cy)) {
        // On a bitmap failure the DC is deleted as well, so a later call starts over from nothing.
        m_memDC.DeleteDC();
        return false;
    }
    m_oldBitmap = m_memDC.SelectObject(&m_bitmap);
    // The whole image starts in the window background, making that brush first if it does not yet
    // exist.
    if (!m_wndBkBrush.GetSafeHandle()) CreateWndBkBrush();
    CBrush* oldBrush = m_memDC.SelectObject(&m_wndBkBrush);
    m_memDC.Rectangle(0, 0, size.cx, size.cy);
    m_memDC.SelectObject(oldBrush);
    // Kept apart from m_imageSize, which may be 0 in either direction.
    m_createdSize = size;
    m_offscreenCreated = true;
    return true;
}

void CWaveBaseView::DeleteOffscreen() {
    if (!m_offscreenCreated) return;
    EndImageLoan(true);  // the window keeps the picture the image goes with
    // The old bitmap goes back into the DC before the DC and bitmap are deleted, so the bitmap is
    // never deleted while still selected.
    if (m_oldBitmap) m_memDC.SelectObject(m_oldBitmap);
    m_memDC.DeleteDC();
    m_bitmap.DeleteObject();
    m_oldBitmap = nullptr;
    m_offscreenCreated = false;
}

// ---- Esc during drawing ------------------------------------------------------------------

bool CWaveBaseView::CheckEscape() {
    if (!AfxEscapePressed())
        return false;
    // Only set here, never cleared; the drawing that checks it resets it.
    m_drawAborted = true;
    return true;
}

// ---- formatting and document values -------------------------------------------------------

void CWaveBaseView::FormatValue(CString& out, double value, const CString& unit) const {
    int style = m_style.gageNumStyle;
    const double magnitude = std::fabs(value);
    // Large magnitudes switch to exponential: style 1 at 1e12 or more, style 0 at 1e22 or more, so
    // 2.5e12 in style 1 prints as an exponent.
    if (style == 1 && magnitude >= 1e12) style = 2;
    if (style == 0 && magnitude >= 1e22) style = 2;
    // Style 1 is fixed with 9 decimals and trailing zeros stripped, style 0 is SI with 4 digits,
    // any other style is exponential with 4.
    if (style == 1) {
        CString fixed;
        fixed.Format("%.9f", value);
        out = StripTrailingZeros(fixed);
    } else if (style == 0) {
        out = FormatSiFixed(value, false, false, 4);
    } else {
        out = FormatExp(value, false, 4);
    }
    // The unit is appended directly, with no space, only when the profile asks for units.
    if (m_style.gageNumUnit && !unit.IsEmpty()) out += unit;
}

void CWaveBaseView::BuildItemLabel(CString& out, int kind, const CString& p1, const CString& p2,
                                   const CString& p3, const CString& p4) const {
    // Kind 0 takes the profile's bits, kinds 1 to 3 take m_labelBits, and any other kind gets 0,
    // which yields an empty label.
    const int bits = (kind >= 0 && kind < 4) ? (kind == 0 ? m_style.gageDrawInfo : m_labelBits[kind]) : 0;
    CString label;
    auto add = [&label](const char* sep, const CString& part) {
        if (part.IsEmpty()) return;
        if (!label.IsEmpty()) label += sep;
        label += part;
    };
    // Without p2 or its bit 2, p1 stands alone under bit 1. Otherwise p2 leads with p1 in
    // brackets: bits 3, p1 "CH1", p2 "Volt" give "Volt (CH1) ", trimmed to "Volt (CH1)".
    if (p2.IsEmpty() || !(bits & 2)) {
        if (bits & 1) add(" ", p1);
    } else {
        label = p2;
        if ((bits & 1) && !p1.IsEmpty()) label += " (" + p1 + ") ";
    }
    if (bits & 4) add(" ", p3);
    if (bits & 8) add(" ", p4);
    label.Trim();
    out = label;
}

double CWaveBaseView::GetDocValue(int unit, int ch, double position, int kind) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    // 0.0 with no document and for any kind other than analog or pulse.
    if (!doc) return 0.0;
    if (kind == kAnaKind) return doc->ScaleValue(unit, ch, position, 0);
    if (kind == kPlsKind) return doc->ScaleCountValue(unit, ch, position, 0);
    return 0.0;
}

bool CWaveBaseView::CalcGainOffset(int unit, int ch, double upper, double lower, int kind,
                                   double& magnification, double& offset) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return false;
    const CWaveHeadInfo& head = doc->GetHead(0);
    // Any kind other than analog uses the pulse calculation; the result is true whenever a
    // document exists.
    if (kind == kAnaKind)
        head.CalcDisplayGainOffset(unit, ch, upper, lower, magnification, offset);
    else
        head.CalcPulseDisplayGainOffset(unit, ch, upper, lower, magnification, offset);
    return true;
}

// ---- commands of the view base ----------------------------------------------------------

bool CWaveBaseView::PickColour(COLORREF& colour) {
    COLORREF chosen = colour;
    // The custom colours are the application's, shared by every colour dialog.
    if (!ChooseColorDlg(chosen, 0, this, GetAppHost().Settings().customColors) || chosen == colour)
        return false;
    colour = chosen;
    return true;
}

bool CWaveBaseView::PickFont(LOGFONT& font) { return ChooseFontDlg(font, this, 0); }

CString CWaveBaseView::GetFileListText(bool fullPath) const {
    const auto shown = [fullPath](CString path) {
        if (!fullPath) {
            // The file name is whatever follows the last slash of either kind.
            const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
            if (slash >= 0) path = path.Mid(slash + 1);
        }
        return path;
    };
    const CLmtrDoc* doc = GetLmtrDoc();
    // A document that is not a CLmtrDoc still gives its own path; no document at all gives an
    // empty string.
    if (!doc) return GetDocument() ? shown(GetDocument()->GetPathName()) : CString();
    if (!doc->m_bCombined) return shown(doc->GetPathNameText());
    // A document that names no member files lists itself.
    std::vector<CString> files(doc->m_memberPaths.begin(),
                               doc->m_memberPaths.begin() + std::min<std::size_t>(doc->m_memberPaths.size(), 8));
    if (files.empty()) files.push_back(doc->GetPathNameText());
    CString text;
    for (std::size_t i = 0; i < files.size(); ++i) {
        CString line;
        // Numbered from 1, one per line with no trailing newline, e.g. "1 : a.dat\n2 : b.dat".
        line.Format("%d : %s", static_cast<int>(i + 1), shown(files[i]).GetString());
        if (i) text += "\n";
        text += line;
    }
    return text;
}

void CWaveBaseView::MapBaseCommands() {
    MapCommand(ID_WAVE_COPY_FILENAME, [this] { CopyTextToClipboard(GetFileListText(false), this); });
    MapCommand(ID_WAVE_COPY_FILEPATH, [this] { CopyTextToClipboard(GetFileListText(true), this); });
    MapCommand(ID_WAVE_BKG_COLOR, [this] {
        COLORREF colour = m_style.wndBkgColor;
        // Holding Shift takes the system button-face colour without a dialog; picking the current
        // colour changes nothing.
        if (GetKeyState(VK_SHIFT) < 0)
            colour = GetSysColor(kColorBtnFace);
        else if (!PickColour(colour))
            return;
        if (colour == m_style.wndBkgColor) return;
        m_style.wndBkgColor = colour;
        // The brush is re-made and the layout recalculated before the profile is saved.
        CreateWndBkBrush();
        RecalcLayout(true, true);
        SaveProfileSettings();
    });
    MapCommand(ID_WAVE_VOLT_TOOLTIP, [this] { m_style.enableWaveToolTip = !m_style.enableWaveToolTip; });
    MapUpdateUI(ID_WAVE_VOLT_TOOLTIP, [this](CCmdUI* ui) { ui->SetCheck(m_style.enableWaveToolTip); });
}

// ---- icon resources ------------------------------------------------------------------------

HICON CWaveBaseView::LoadResImage(UINT resourceId, int size) {
    if (size <= 0) return nullptr;
    // One icon per resource id and size, kept for the life of the program; failed loads are cached
    // as null too, so a missing resource is looked up only once.
    static std::map<std::pair<UINT, int>, std::unique_ptr<CIcon>> cache;
    const auto key = std::make_pair(resourceId, size);
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    QImage image;
    const QString svgPath = QStringLiteral(":/icons/%1.svg").arg(resourceId);
    // An SVG is preferred; a PNG is tried only when no SVG exists, so an invalid SVG yields null.
    if (QFile::exists(svgPath)) {
        // Drawn at the size asked for, not scaled from another size.
        QSvgRenderer svg(svgPath);
        if (svg.isValid()) {
            image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            svg.render(&p);
        }
    } else {
        const QImage png(QStringLiteral(":/icons/%1.png").arg(resourceId));
        // The PNG is stretched to the square size, ignoring its aspect ratio.
        if (!png.isNull()) image = png.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    std::unique_ptr<CIcon> icon = image.isNull() ? nullptr : std::make_unique<CIcon>(image);
    // The handle is taken before the icon moves into the cache, which keeps ownership.
    HICON result = icon.get();
    cache.emplace(key, std::move(icon));
    return result;
}
