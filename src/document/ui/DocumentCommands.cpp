/*
 * Puts the document's menu commands and their enable rules into its command table, and carries out
 * the view walks, view lookups and map-address building declared in the header. A walk sends a
 * hint through UpdateAllViews, asks the host to refresh tool dialogs, or both, and every dialog
 * refresh is skipped until a main window exists. Lookups tell view kinds apart by runtime class
 * name. The map command reads record 0's header, parses two coordinates and hands the built
 * address to the host's shell.
 */
#include "document/ui/DocumentCommands.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "document/ConvertDrivers.h"
#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "document/ui/DocViewHints.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "platform/base/CmdUI.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

namespace {

using R = ToolDlgRefresh;

// The view classes by name: the document knows views only through the window layer.
const char* const kKindClass[3] = {"CWaveView", "CLoggingView", "CXyView"};

// A null view, a kind outside 0..2 or a view without runtime class info never matches; otherwise
// the class name must equal the table entry exactly.
bool IsKind(const CView* view, int kind) {
    return view && kind >= 0 && kind < 3 && view->GetRuntimeClass() &&
           std::strcmp(view->GetRuntimeClass()->m_lpszClassName, kKindClass[kind]) == 0;
}

void Refresh(R what, bool arg = false) {
    IAppHost& host = GetAppHost();
    if (host.HasMainWindow())
        host.RefreshToolDialog(what, arg);
}

// The static-map request; "%%7C" in the path is the encoded '|'.
void AppendFixed6(CString& out, double v) {
    // std::to_chars ignores the locale, so the text always uses '.': 35.5 becomes "35.500000". The
    // only callers pass coordinates already checked to lie within ±180, whose text fits the
    // buffer.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.Append(buf, static_cast<int>(r.ptr - buf));
}

// The offset picks wave, logging, X-Y or FFT. Record 0's header is stored with the active waveform
// view in two cases: with 0 for an X-Y request on a document without paired samples, and with 1
// for a waveform request made without Shift. Every other case opens the frame without storing.
void OnViewKind(CLmtrDoc& doc, UINT id) {
    const int index = static_cast<int>(id - ID_VIEW_KIND_WAVE);
    IAppHost& host = GetAppHost();
    if (index == 2 && !doc.HasPairedSamples())
        host.StoreActiveWaveView(&doc.GetHead(0), 0);
    else if (index == 0 && !GetDocumentHost().IsShiftKeyDown())
        host.StoreActiveWaveView(&doc.GetHead(0), 1);
    host.OpenViewFrame(index, &doc, nullptr);
}

void OnOverwrite(CLmtrDoc& doc) {
    const bool withVariable = GetAppHost().Settings().bWaveSaveWithVariable;
    if (AfxMessageBox(withVariable ? 20155u : 20152u, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const auto storeView = [](CWaveHeadInfo& head) { GetAppHost().StoreActiveWaveView(&head, 1); };
    if (OverwriteWaveHeader(doc, 0, withVariable, storeView))
        return;
    // The record shows what the file holds again: every view and tool dialog follows.
    RedrawAllViews(doc);
    UpdateToolDialogs(kToolUpdateAll);
}

void OnLoadWaveSetting(CLmtrDoc& doc) {
    const CString path = GetAppHost().LoadSettingFileDialog();
    if (path.IsEmpty())
        return;
    // The path is passed as both of LoadSettingFile's first two arguments; on failure it is shown
    // under the message of string 20100.
    if (doc.LoadSettingFile(path, path, false)) {
        ApplySettingsToViews(doc);
        UpdateToolDialogs(kToolUpdateAll);
    } else {
        AfxMessageBox(LoadStringResource(20100) + "\n\n" + path);
    }
}

void OnShowGpsMap(CLmtrDoc& doc) {
    const CWaveHeadInfo& head = doc.GetHead(0);
    // Only a fixed-field text that trims to exactly "1" enables the map; if either coordinate text
    // fails to parse, the command ends without a message.
    if (head.GetFixedFieldText(false).Trim() != "1")
        return;
    double latitude = 0, longitude = 0;
    if (!ParseCoordinate(head.GetFixedText(false), latitude) || !ParseCoordinate(head.GetFixedText1(false), longitude))
        return;
    IAppHost& host = GetAppHost();
    const CString address = BuildMapAddress(host.GetMapServiceHost(), latitude, longitude);
    if (!address.IsEmpty())
        host.OpenWithShell(address);
}

} // namespace

void InstallDocumentCommands(CLmtrDoc& doc) {
    CLmtrDoc* d = &doc;
    doc.MapCommandRange(ID_VIEW_KIND_WAVE, ID_VIEW_KIND_WAVE + 3, [d](UINT id) { OnViewKind(*d, id); });
    doc.MapUpdateUIRange(ID_VIEW_KIND_WAVE, ID_VIEW_KIND_WAVE + 3, [d](CCmdUI* ui) {
        // Only the X-Y entry has a condition: it is disabled while the document has paired
        // samples.
        ui->Enable(ui->m_nID != ID_VIEW_KIND_WAVE + 2 || !d->HasPairedSamples());
    });
    doc.MapCommand(ID_DOC_OVERWRITE, [d] { OnOverwrite(*d); });
    doc.MapUpdateUI(ID_DOC_OVERWRITE, [d](CCmdUI* ui) { ui->Enable(d->GetHead(0).GetDataFormatCode() != 15); });
    doc.MapCommand(ID_DOC_LOAD_SETTING, [d] { OnLoadWaveSetting(*d); });
    doc.MapCommand(ID_DOC_SHOW_MAP, [d] { OnShowGpsMap(*d); });
    // No map without a configured service host.
    doc.MapUpdateUI(ID_DOC_SHOW_MAP, [](CCmdUI* ui) { ui->Enable(!GetAppHost().GetMapServiceHost().IsEmpty()); });
    doc.MapCommand(ID_DOC_CH_SETTINGS, [] { GetAppHost().RunChannelSettingsDlg(); });
    doc.MapCommand(ID_DOC_UNUSED, [] {});
    doc.MapUpdateUI(ID_DOC_UNUSED, [](CCmdUI*) {});
}

// --- view walks ---------------------------------------------------------------------------------

void RedrawAllViews(CLmtrDoc& doc) {
    doc.UpdateAllViews(nullptr, kHintRedrawAll);
    if (!GetAppHost().HasMainWindow())
        return;
    Refresh(R::CsrRefreshItems);
    Refresh(R::CalcRefreshItems);
    Refresh(R::ChSetRefreshItems);
    Refresh(R::SrchRefreshLevelPage);
    Refresh(R::InfoFillList);
}

void RedrawViewsPartial(CLmtrDoc& doc) { doc.UpdateAllViews(nullptr, kHintRedrawTitle); }

void BroadcastToLoggingViews(CLmtrDoc& doc) { doc.UpdateAllViews(nullptr, kHintLoggingBroadcast); }

// A cursor outside 0..15 sends no view hint, yet the cursor dialog still refreshes; cursor 3 gives
// kHintFollowCursor + 3, and 15 stays below kHintFollowCursorsAB.
void UpdateLoggingViews(CLmtrDoc& doc, int cursor) {
    if (cursor >= 0 && cursor < 16)
        doc.UpdateAllViews(nullptr, kHintFollowCursor + cursor);
    Refresh(R::CsrRefresh);
}

void NotifyVoltCursorChanged(CLmtrDoc&) { Refresh(R::VoltUpdateValues); }

void NotifySectionCursorChanged(CLmtrDoc& doc, int pair) {
    if (pair >= 0 && pair < 16)
        doc.UpdateAllViews(nullptr, kHintFollowCursorsAB + pair);
    Refresh(R::RngUpdateFromView);
}

void RebuildLoggingViews(CLmtrDoc& doc) {
    doc.UpdateAllViews(nullptr, kHintRebuildLogging);
    Refresh(R::CsrRefresh);
}

void NotifyXyCursorChanged(CLmtrDoc&) { Refresh(R::XyUpdateValues); }

void ApplySettingsToViews(CLmtrDoc& doc) { doc.UpdateAllViews(nullptr, kHintApplySettings); }

// --- lookups --------------------------------------------------------------------------------------

CView* FindView(const CLmtrDoc& doc, int kind, int n, CFrameWnd* frame) {
    // Views are counted in the document's order, only those of the kind and, when frame is given,
    // those in that frame. With n = 1 the second such view is returned, and an n past the last
    // match returns null.
    int seen = 0;
    POSITION pos = doc.GetFirstViewPosition();
    while (pos) {
        CView* v = doc.GetNextView(pos);
        if (!IsKind(v, kind) || (frame && v->GetParentFrame() != frame))
            continue;
        if (seen++ == n)
            return v;
    }
    return nullptr;
}

int CountViews(const CLmtrDoc& doc, int kind) {
    // FindView(i) succeeds only when views 0..i-1 exist too, so this is the number of matching
    // views capped at four.
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (FindView(doc, kind, i))
            ++count;
    return count;
}

CView* GetActivePaneWaveView(const CLmtrDoc& doc, CFrameWnd* frame) {
    for (int i = 0; i < 4; ++i) {
        CView* v = FindView(doc, kDocWaveView, i, frame);
        if (v && v->GetParentFrame() && v->GetParentFrame()->GetActiveView() == v)
            return v;
    }
    return nullptr;
}

// --- the map ---------------------------------------------------------------------------------------

bool ParseCoordinate(const CString& text, double& value) {
    // from_chars skips no whitespace and takes no leading '+', hence the trim and the single '+'
    // strip. Requiring ptr == e rejects trailing text such as "35.6N". The fixed format stops at
    // an exponent, so "1e2" fails too, and isfinite turns away an infinity or NaN.
    CString t = text;
    t.Trim();
    const char* b = t.GetString();
    const char* e = b + t.GetLength();
    if (b != e && *b == '+')
        ++b;
    const auto r = std::from_chars(b, e, value, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(value);
}

CString BuildMapAddress(const CString& host, double latitude, double longitude) {
    // The negated comparisons also reject NaN, for which every comparison is false; ±90 and ±180
    // themselves are accepted.
    if (host.IsEmpty() || !(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0))
        return CString();
    // The host may name its scheme; a bare name is reached over https.
    CString url = host.Find("://") >= 0 ? host : CString("https://") + host;
    while (!url.IsEmpty() && url[url.GetLength() - 1] == '/')
        url = url.Left(url.GetLength() - 1);
    url += "/maps/api/staticmap?center=";
    AppendFixed6(url, latitude);
    url += ",";
    AppendFixed6(url, longitude);
    url += "&zoom=17&size=512x512&maptype=roadmap&markers=color:yellow%7Clabel:T%7C";
    AppendFixed6(url, latitude);
    url += ",";
    AppendFixed6(url, longitude);
    url += "&sensor=false";
    return url;
}
