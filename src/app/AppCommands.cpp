/*
 * Wires the application's commands and the main frame's commands to their handlers. On the
 * application these are CSV conversion (all, or between cursors), batch conversion, print
 * settings, the About box, the option toggles and sync mode. On the main frame they are the
 * slide-function and external-tool commands. Most ids get a MapCommand handler plus a MapUpdateUI
 * handler that enables or checks the menu item. A conversion takes its document from the active
 * MDI child. It takes its range and shown items from that document's wave view, else from the
 * active X-Y view, else from its logging view. SyncViews pushes one scroll position to every wave
 * and logging view when sync mode is on.
 */
#include "app/AppCommands.h"

#include <algorithm>

#include "app/AboutDlg.h"
#include "app/AppIds.h"
#include "app/AppOptionCommands.h"
#include "app/ConvertCommands.h"
#include "app/ExternalTools.h"
#include "app/LmtrApp.h"
#include "app/MainFrame.h"
#include "app/SlideFunction.h"
#include "document/LmtrDoc.h"
#include "document/ui/WaitConvertProgress.h"
#include "document/ui/WaveFileDialogs.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/base/DocTemplate.h"
#include "platform/base/Document.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/Messages.h"
#include "views/logging/LoggingView.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace {
constexpr UINT kIdsVersion = 5000; // the product name and version
constexpr UINT kIdsNotice = 5001;  // our own notice line
// These override the About dialog's own timer id and period (in ms) before DoModal.
constexpr UINT_PTR kAboutTimerId = 4096;
constexpr UINT kAboutInterval = 1000;
// These are indexes of popups inside IDR_CONTEXT_MENUS, used by TrackSlideBarMenu.
constexpr int kSlideBarMenu = 3;     // "_Slide_Dlgbar_Popup_"
constexpr int kSlideBarSortMenu = 4; // "_Slide_Dlgbar_Popup_2_"
constexpr UINT kIdsDialogFailed = 28020; // "Failed to create a dialog."

// One wait dialog serves every conversion of the run; its owner is the main window.
CWaitConvertProgress g_convertProgress;

// GetKeyState sets the high bit while the key is down, so a negative SHORT means Ctrl is held.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

// The active child's document, as the conversion commands need it: a main window with an
// active MDI child, its frame and its document.
CLmtrDoc* ActiveConvertDocument(CLmtrApp& app) {
    CMainFrame* main = app.GetMainFrame();
    // Without a created main window or an active child, null comes back and the conversion command
    // does nothing.
    if (!main || !main->IsWindow())
        return nullptr;
    CMDIChildWnd* child = main->MDIGetActive();
    return child ? dynamic_cast<CLmtrDoc*>(child->GetActiveDocument()) : nullptr;
}

// A view of `doc` of class T: the active one when it is of that class, else the first.
template <class T>
T* ViewOf(CLmtrDoc& doc, CView* active) {
    // The active view is used only when it belongs to `doc`. Otherwise the first view of class T
    // in the document's view list is used.
    if (auto* v = dynamic_cast<T*>(active); v && v->GetDocument() == &doc)
        return v;
    for (POSITION p = doc.GetFirstViewPosition(); p;)
        if (auto* v = dynamic_cast<T*>(doc.GetNextView(p)))
            return v;
    return nullptr;
}

// Whether a wave view shows its section cursors, between which a conversion runs.
bool SectionShown(const CWaveView& v) {
    // The style's saveMarker flag is read as "the section cursors are shown".
    return v.m_style.saveMarker;
}

// What the views give a conversion: the document's wave view (its section cursors for
// Convert Between Cursors, its display range for Convert All, its shown items), else the
// active X-Y view's range and shown items, else the logging view's section or rows with
// the header's display flags, else the whole record.
ConvertViewSource ActiveViewSource(CLmtrApp& app, CLmtrDoc& doc, bool betweenCursors) {
    // The header's values are the fallback. Each branch overwrites the range, and the wave and X-Y
    // branches also overwrite the shown-item tests.
    ConvertViewSource source = HeaderViewSource(doc.GetHead(0));
    // The tests call into `view`, so the returned source must be used while that view still
    // exists.
    auto shownItems = [&source](const CWaveBaseView* view) {
        source.analogShown = [view](int ch) { return view->IsAnaItemShown(0, ch); };
        source.pulseShown = [view](int p) { return view->IsPlsItemShown(0, p); };
        source.logicShown = [view](int bit) { return view->IsLogItemShown(0, bit); };
    };
    // A wave view may be the first one found, but an X-Y view counts only when it is the active
    // one and shows this document.
    if (CWaveView* wave = ViewOf<CWaveView>(doc, app.GetActiveWaveView())) {
        const lm::wave::CWaveMarks& m = wave->Marks();
        // Convert Between Cursors takes the section marks; Convert All takes the data range.
        source.start = betweenCursors ? m.sectionStart : m.dataStart;
        source.end = betweenCursors ? m.sectionEnd : m.dataEnd;
        shownItems(wave);
    } else if (auto* xy = dynamic_cast<CXyView*>(app.GetActiveXyView()); xy && xy->GetDocument() == &doc) {
        source.start = xy->GetRangeStart();
        source.end = xy->GetRangeEnd();
        shownItems(xy);
    } else if (CLoggingView* logging = ViewOf<CLoggingView>(doc, app.GetActiveLoggingView())) {
        source.start = betweenCursors ? logging->GetSectionStartSample() : logging->Model().GetFirstSample();
        source.end = betweenCursors ? logging->GetSectionEndSample() : logging->Model().GetLastSample();
    }
    return source;
}

// The active wave view's first visible sample and the second value SyncViews passes on;
// false without an active wave view.
bool ActiveWavePosition(CLmtrApp& app, std::int64_t& first, std::int64_t& second) {
    auto* view = dynamic_cast<CWaveView*>(app.GetActiveWaveView());
    if (!view)
        return false;
    first = view->GetFirstVisibleSample();
    // The second value is the view's time magnification. SyncViews narrows it to int.
    second = view->GetTimeMag();
    return true;
}

void OnSaveCsvFile(CLmtrApp& app, bool betweenCursors) {
    CLmtrDoc* doc = ActiveConvertDocument(app);
    if (!doc)
        return;
    CWnd* owner = app.GetMainFrame();
    const ConvertViewSource view = ActiveViewSource(app, *doc, betweenCursors);
    // The save dialog runs inside this callback with the main frame as owner. It fills the
    // options, the open-after flag, the filter index and the folder in place.
    RunConvertCommand(*doc, betweenCursors, view, app.m_settings,
                      [owner](ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex,
                                   CString& folder) {
                          return RunWaveFileSaveDlg(o, offer, openAfter, filterIndex, folder, owner);
                      });
}

void OnBatchConversion(CLmtrApp& app) {
    BatchDialogSettings s;
    s.filterIndex = app.m_settings.nWaveLoadFilterIndex;
    s.loadFolder = app.m_settings.strWaveLoadFolder;
    s.thinOut = app.m_settings.nCsvSaveThinOut;
    s.outputFolder = app.m_settings.strCsvSaveFolder;
    // A stored format outside 0..2 falls back to 0; a stored 5, for example, opens as 0.
    s.format = app.m_settings.nCsvSaveFormat >= 0 && app.m_settings.nCsvSaveFormat <= 2 ? app.m_settings.nCsvSaveFormat : 0;
    s.timeNotation = app.m_settings.nCsvSaveTimeNotation;
    std::vector<CString> files;
    // If the dialog is cancelled, nothing is written back to the settings and nothing is
    // converted.
    if (!RunWaveBatchConvertDlg(s, files, app.GetMainFrame()))
        return;
    // The choices go back to the settings before the run, so the next dialog opens with them.
    app.m_settings.strWaveLoadFolder = s.loadFolder;
    app.m_settings.nWaveLoadFilterIndex = s.filterIndex;
    app.m_settings.nCsvSaveThinOut = s.thinOut;
    app.m_settings.strCsvSaveFolder = s.outputFolder;
    app.m_settings.nCsvSaveFormat = s.format;
    app.m_settings.nCsvSaveTimeNotation = s.timeNotation;
    BatchRequest r;
    // The file list is moved into the request; `files` is not used after this.
    r.files = std::move(files);
    r.folder = s.outputFolder;
    r.format = s.format;
    r.thinOut = s.thinOut;
    r.timeNotation = s.timeNotation;
    RunBatchConversion(r);
}

// The main frame's kind of active child and whether its wave view shows a section.
void OnUpdateSaveCsvFile(CLmtrApp& app, CCmdUI* ui, bool betweenCursors) {
    auto* wave = dynamic_cast<CWaveView*>(app.GetActiveWaveView());
    // Whether the item is enabled depends on the frame kind and on whether the active wave view
    // shows its section; see ConvertCommandEnabled.
    ui->Enable(ConvertCommandEnabled(app.GetActiveFrameKind(), wave && SectionShown(*wave), betweenCursors));
}

void SyncModeCommand(CLmtrApp& app) {
    OnSyncMode(
        app.m_settings,
        [&app](std::int64_t& first, std::int64_t& second) { return ActiveWavePosition(app, first, second); },
        [&app](std::int64_t a, std::int64_t b, std::int64_t c) { app.SyncViews(a, b, c); });
}
} // namespace

CPrinterRecord& GetAppPrinterRecord() {
    // One printer record is built on first use and shared by both print-settings commands for the
    // whole run.
    static CPrinterRecord printer;
    return printer;
}

// Kind 0 (wave) allows Between Cursors only while the section is shown; betweenCursors true with
// no section shown disables it. X-Y allows only Convert All, logging allows both, and any other
// kind allows neither.
bool ConvertCommandEnabled(int mainFrameKind, bool sectionCursorsShown, bool betweenCursors) {
    switch (mainFrameKind) {
    case 0: return !betweenCursors || sectionCursorsShown; // wave
    case 1: return !betweenCursors;                        // X-Y
    case 2: return true;                                   // logging
    default: return false;
    }
}

// Disabled inside a modal state, so the About box cannot open over another modal dialog.
bool AboutCommandEnabled(bool hasMainWindow, bool inModalState) { return hasMainWindow && !inModalState; }

void RunAboutBox(CWnd* owner) {
    CAboutDlg dlg(owner);
    // std::size gives 14, which is within kMaxIcons, so every id is kept.
    dlg.SetIcons(static_cast<int>(std::size(kAboutIconIds)), kAboutIconIds);
    dlg.m_nTextId1 = static_cast<int>(kIdsVersion);
    dlg.m_nTextId2 = static_cast<int>(kIdsNotice);
    dlg.m_nTimerId = kAboutTimerId;
    dlg.m_nInterval = kAboutInterval;
    // DoModal returns only after the box closes; `dlg` is destroyed on return.
    dlg.DoModal();
}

void CLmtrApp::SyncViews(std::int64_t first, std::int64_t second, std::int64_t third) {
    // With sync mode off, nothing moves and m_lastSync keeps its earlier values.
    if (!m_settings.bScrollSyncMode)
        return;
    for (CMultiDocTemplate* tmpl : m_templates) {
        if (!tmpl)
            continue;
        for (POSITION dp = tmpl->GetFirstDocPosition(); dp;) {
            CDocument* doc = tmpl->GetNextDoc(dp);
            // A null document gives an empty POSITION, so the view loop is skipped.
            for (POSITION vp = doc ? doc->GetFirstViewPosition() : POSITION{}; vp;) {
                CView* view = doc->GetNextView(vp);
                // A wave view gets all three values, the last two narrowed to int; a logging view
                // gets only the first sample.
                if (auto* wave = dynamic_cast<CWaveView*>(view))
                    wave->SetTimeScrollPos(first, static_cast<int>(second), static_cast<int>(third));
                else if (auto* logging = dynamic_cast<CLoggingView*>(view))
                    logging->ScrollToSample(first);
            }
        }
    }
    // The values are recorded only after every view has been moved.
    m_lastSync[0] = first;
    m_lastSync[1] = second;
    m_lastSync[2] = third;
}

void InstallAppCommands(CLmtrApp& app) {
    // The shared wait dialog is registered before any command is mapped, so every conversion finds
    // it.
    SetConvertProgress(&g_convertProgress);

    app.MapCommand(ID_CONVERT_ALL, [&app] { OnSaveCsvFile(app, false); });
    app.MapCommand(ID_CONVERT_BETWEEN_CURSORS, [&app] { OnSaveCsvFile(app, true); });
    app.MapUpdateUI(ID_CONVERT_ALL, [&app](CCmdUI* ui) { OnUpdateSaveCsvFile(app, ui, false); });
    app.MapUpdateUI(ID_CONVERT_BETWEEN_CURSORS, [&app](CCmdUI* ui) { OnUpdateSaveCsvFile(app, ui, true); });
    app.MapCommand(ID_BATCH_CONVERSION, [&app] { OnBatchConversion(app); });
    app.MapUpdateUI(ID_BATCH_CONVERSION, [](CCmdUI* ui) { ui->Enable(TRUE); });

    for (UINT id : {ID_PRINTER_SETTINGS, ID_PAGE_SETUP})
        app.MapCommand(id, [&app, id] { OnPrintSettingsCommand(app.m_settings, GetAppPrinterRecord(), id); });
    // The detail-print settings of the embedded print engine, modes 0, 1 and 2.
    const UINT detail[3] = {ID_DETAIL_PRINT_SETUP0, ID_DETAIL_PRINT_SETUP1, ID_DETAIL_PRINT_SETUP2};
    for (int mode = 0; mode < 3; ++mode)
        app.MapCommand(detail[mode], [&app, mode] {
            // An error box appears when the detail-print dialog cannot be created.
            if (!app.m_prtGraph.ShowDetailPrintSetDlg(mode))
                AfxMessageBox(kIdsDialogFailed, MB_OK | MB_ICONERROR);
        });

    app.MapCommand(ID_APP_ABOUT_BOX, [&app] { RunAboutBox(app.GetMainFrame()); });
    app.MapUpdateUI(ID_APP_ABOUT_BOX, [&app](CCmdUI* ui) {
        ui->Enable(AboutCommandEnabled(app.HasMainWindow(), app.IsInModalState()));
    });
    app.MapCommand(ID_HELP_FILE, [] {});

    // The option toggles: each flips its member and shows it as a check mark.
    for (UINT id : {ID_AUTO_LOAD_SETTING, ID_AUTO_SAVE_SETTING, ID_AUTO_LOAD_CALC, ID_RESTORE_GAGE, ID_FORCE_SHOW_CSR,
                    ID_WIDE_DISPLAY, ID_SAVE_WITH_VARIABLE, ID_FRAME_PRIORITY_WAVE}) {
        // Each toggle passes its own id, so OnOptionCommand knows which member to flip.
        app.MapCommand(id, [&app, id] { OnOptionCommand(app.m_settings, id); });
    }
    // Each range names its first and last id, so logic notation covers 4 ids and the tooltip
    // filter 3.
    app.MapCommandRange(ID_LOGIC_NOTATION_FIRST, ID_LOGIC_NOTATION_FIRST + 3,
                        [&app](UINT id) { OnOptionCommand(app.m_settings, id); });
    app.MapCommandRange(ID_TOOLTIP_FILTER_FIRST, ID_TOOLTIP_FILTER_FIRST + 2,
                        [&app](UINT id) { OnOptionCommand(app.m_settings, id); });
    app.MapCommand(ID_SYNC_MODE, [&app] { SyncModeCommand(app); });
    auto check = [&app](CCmdUI* ui) {
        int c = 0;
        // When GetOptionCheck does not handle the id it returns false, and the item's check is
        // left as it was.
        if (GetOptionCheck(app.m_settings, ui->m_nID, c))
            ui->SetCheck(c);
    };
    // ID_SYNC_MODE runs SyncModeCommand, but its check mark comes from the same settings lookup as
    // the toggles.
    for (UINT id : {ID_AUTO_LOAD_SETTING, ID_AUTO_SAVE_SETTING, ID_AUTO_LOAD_CALC, ID_RESTORE_GAGE, ID_FORCE_SHOW_CSR,
                    ID_WIDE_DISPLAY, ID_SAVE_WITH_VARIABLE, ID_FRAME_PRIORITY_WAVE, ID_SYNC_MODE})
        app.MapUpdateUI(id, check);
    app.MapUpdateUIRange(ID_LOGIC_NOTATION_FIRST, ID_LOGIC_NOTATION_FIRST + 3, check);
    app.MapUpdateUIRange(ID_TOOLTIP_FILTER_FIRST, ID_TOOLTIP_FILTER_FIRST + 2, check);
}

void TrackSlideBarMenu(CLmtrApp& app, CWnd* owner, int x, int y, bool sortMenu) {
    CMenu menu;
    // If the menu or the popup is missing, nothing is shown.
    if (!menu.LoadMenu(IDR_CONTEXT_MENUS))
        return;
    CMenu* popup = menu.GetSubMenu(sortMenu ? kSlideBarSortMenu : kSlideBarMenu);
    if (!popup)
        return;
    // Only the plain slide-bar popup gets the page entries; the sort popup is used as loaded.
    if (!sortMenu)
        app.GetSlideFunction().FillPageMenu(*popup);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, owner);
}

void InstallMainFrameCommands(CMainFrame& frame) {
    // The slide function: menu 310 and its accelerators, the dialog bar's buttons (Ctrl
    // goes to the first or last file), the mouse's back and forward buttons (sent as the
    // bar's buttons), the bar's menus.
    auto slide = [] { return &GetLmtrApp()->GetSlideFunction(); };
    auto command = [slide](UINT id) {
        if (GetLmtrApp())
            slide()->OnCommand(id, CtrlDown());
    };
    auto update = [slide](CCmdUI* ui) {
        if (GetLmtrApp())
            slide()->OnUpdateCommand(ui);
    };
    // The ranges include both ends: the previous button is a single id, and ID_SLIDE_MENU_END - 1
    // leaves the end id out.
    const std::pair<UINT, UINT> ranges[] = {
        {ID_SLIDE_NEXT_FILE, ID_SLIDE_LAST_FILE},         {IDC_SLIDE_PREV, IDC_SLIDE_PREV},
        {IDC_SLIDE_NEXT, IDC_SLIDE_UPDATE},               {ID_SLIDE_BROWSE_FOLDER, ID_SLIDE_FILE_NUMBER},
        {ID_SLIDE_SORT_NONE, ID_SLIDE_SORT_NONE + 3},     {ID_SLIDE_SORT_ASCENDING, ID_SLIDE_SORT_DESCENDING},
        {ID_SLIDE_MENU_FIRST, ID_SLIDE_MENU_END - 1},
    };
    for (const auto& [first, last] : ranges) {
        frame.MapCommandRange(first, last, command);
        frame.MapUpdateUIRange(first, last, update);
    }
    // The position field only gets an update handler; it maps no command.
    frame.MapUpdateUI(IDC_SLIDE_POSITION, update);

    // The external tools.
    auto runSetTools = [&frame](int tab) {
        if (CLmtrApp* app = GetLmtrApp())
            app->m_tools.RunSetTools(tab, &frame);
    };
    // There are kCount ids starting at ID_TOOL_LAUNCH_FIRST. The tool index is the id minus the
    // first, so ID_TOOL_LAUNCH_FIRST + 2 launches tool 2.
    frame.MapCommandRange(ID_TOOL_LAUNCH_FIRST, ID_TOOL_LAUNCH_FIRST + CExternalTools::kCount - 1,
                          [runSetTools](UINT id) {
                              if (CLmtrApp* app = GetLmtrApp())
                                  app->m_tools.Launch(static_cast<int>(id - ID_TOOL_LAUNCH_FIRST), runSetTools);
                          });
    frame.MapUpdateUIRange(ID_TOOL_LAUNCH_FIRST, ID_TOOL_LAUNCH_FIRST + CExternalTools::kCount - 1, [](CCmdUI* ui) {
        CLmtrApp* app = GetLmtrApp();
        // The item is disabled without an app, or when CanLaunch refuses that tool index.
        ui->Enable(app && app->m_tools.CanLaunch(static_cast<int>(ui->m_nID - ID_TOOL_LAUNCH_FIRST)));
    });
    frame.MapCommand(ID_TOOL_EXECUTE, [runSetTools] {
        if (CLmtrApp* app = GetLmtrApp())
            app->m_tools.LaunchRecent(runSetTools);
    });
    frame.MapUpdateUI(ID_TOOL_EXECUTE, [](CCmdUI* ui) { ui->Enable(TRUE); });
    frame.MapCommand(ID_TOOL_SET, [runSetTools] {
        if (CLmtrApp* app = GetLmtrApp())
            runSetTools(app->m_tools.recentTool);
    });
    frame.MapUpdateUI(ID_TOOL_SET, [](CCmdUI* ui) { ui->Enable(TRUE); });
}
