/*
 * Steps through the waveform files of one folder in the order of a CSlideList. NoteSlideFile,
 * called after any file opens, makes the function active, builds or reuses the list of that file's
 * folder and selects the file. The step commands turn a relative or absolute step into a list
 * index, close the frames of the noted document and open the target through ISlideHost. m_bActive,
 * the list's index, m_strCurrent and m_pDocument are shared by all commands, and until a file is
 * noted or a folder chosen every step does nothing.
 */
#include "app/SlideFunction.h"

#include <climits>
#include <unistd.h>
#include <vector>

#include "common/controls/CInputNumberDlg.h"
#include "common/controls/PathFunctions.h"
#include "common/controls/ShellFunctions.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Document.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"

namespace {
constexpr UINT kIdsFileNumber = 20205;  // "Specify a File Number"
constexpr UINT kIdsSlideFolder = 20206; // "Please select the folder that retrieves ..."
} // namespace

// Collects each frame once, even when it holds several views, and skips the main window, before
// messaging any of them. The save message is handled at once, but WM_CLOSE is only posted, so the
// frames close after the caller returns. A null document does nothing.
void ISlideHost::CloseFramesOf(CDocument* doc) {
    if (!doc)
        return;
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        CView* view = doc->GetNextView(pos);
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        if (frame && static_cast<CWnd*>(frame) != AfxGetMainWnd() &&
            std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    for (CFrameWnd* frame : frames) {
        frame->SendMessage(WM_SAVE_FRAME_STATE, 0, 0);
        frame->PostMessage(WM_CLOSE, 0, 0);
    }
}

// A path without '/' is a bare name in the current working directory: 'a.rec' gives folder cwd and
// name 'a.rec'. A non-empty list of the same folder is reused without rescanning. The function
// becomes active even if the scan fails; the document is noted only when the list is usable.
void CSlideFunction::NoteSlideFile(CDocument* doc, const CString& path) {
    CString folder = GetDirPart(path);
    CString name = GetFilePart(path);
    if (path.Find('/') < 0) {
        // A bare name: the current folder.
        char cwd[PATH_MAX];
        folder = ::getcwd(cwd, sizeof cwd) ? CString(cwd) : CString();
        name = path;
    } else if (folder.IsEmpty()) {
        folder = CString('/'); // a temporary: GCC 12 sees a false overlap in assigning a literal
    }
    m_bActive = true;
    const bool ok = folder == m_list.GetFolder() ? m_list.GetCount() > 0 : ScanWaveFolder(folder);
    if (ok) {
        SelectSlideFile(name);
        m_pDocument = doc;
    }
}

void CSlideFunction::ForgetDocument(CDocument* doc) {
    // The function stays active: the list and its position remain, and the next step opens
    // its file with no window to close.
    if (doc && m_pDocument == doc)
        m_pDocument = nullptr;
}

bool CSlideFunction::ScanWaveFolder(const CString& folder) {
    return m_list.Scan(folder, m_nSortKind, m_nSortDir);
}

// A name not in the list leaves both the position and m_strCurrent as they were.
void CSlideFunction::SelectSlideFile(const CString& name) {
    const int index = m_list.Find(name);
    if (index >= 0) {
        m_list.SetIndex(index);
        m_strCurrent = name;
    }
}

// m_strCurrent holds a full path after a step and a bare name after SelectSlideFile, so the file
// part is used when there is one: '/d/a.mem' becomes 'a.mem'. If the file is gone after the
// rescan, the position stays at index 0, where the scan put it.
void CSlideFunction::UpdateSlideList() {
    if (ScanWaveFolder(m_list.GetFolder()))
        SelectSlideFile(GetFilePart(m_strCurrent).IsEmpty() ? m_strCurrent : GetFilePart(m_strCurrent));
}

void CSlideFunction::SetSlideSortKind(int kind) {
    m_nSortKind = kind;
    UpdateSlideList();
}

void CSlideFunction::SetSlideSortDir(int dir) {
    m_nSortDir = dir;
    UpdateSlideList();
}

// The index is set to -1 so the relative step of 0 lands on the first file: -1 + 0 is clamped to
// 0, which differs from -1. An empty folder opens nothing; a folder that cannot be scanned keeps
// the old list.
void CSlideFunction::SetSlideFolder(const CString& folder) {
    if (folder == m_list.GetFolder())
        return;
    m_bActive = true;
    // The windows already open stay open: the next step closes nothing.
    m_pDocument = nullptr;
    if (!ScanWaveFolder(folder))
        return;
    m_list.SetIndex(-1);
    SlideToFile(0, false);
}

// Returns false and closes nothing when inactive or when StepTarget gives -1, that is an empty
// list or a target equal to the current index. The frame kind is read before the old frames are
// asked to close, so the next file opens in the same kind of frame. Index and m_strCurrent move
// before opening, so a file that fails to open still becomes the position.
bool CSlideFunction::SlideToFile(int step, bool absolute) {
    if (!m_bActive)
        return false;
    const int target = m_list.StepTarget(step, absolute);
    if (target < 0)
        return false;
    const CString path = m_list.GetName(target, true);
    const int kind = m_host.GetActiveFrameKind();
    m_host.CloseFramesOf(m_pDocument);
    // The old frames close after this step (posted): their document's end is no longer the
    // end of the slide function, which goes on at the target even when it fails to open.
    m_pDocument = nullptr;
    if (kind != -1)
        m_host.SetFrameType(kind);
    m_bSliding = true;
    m_list.SetIndex(target);
    m_strCurrent = path;
    CDocument* doc = m_host.OpenSlideFile(path);
    m_bSliding = false;
    return doc != nullptr;
}

// One-based: index 2 of 10 files reads '3/10'.
CString CSlideFunction::PositionText() const {
    if (!m_bActive || m_list.GetCount() <= 0)
        return "---";
    return CString::Formatted("%d/%d", m_list.GetIndex() + 1, m_list.GetCount());
}

// Previous needs a file before the current one and next one after it: with count 1 and index 0
// both are disabled. A sort entry is checked when its offset from the first id equals the setting,
// e.g. 33814 with sort kind 1. Page-menu entries are always enabled; other ids stay disabled with
// no check mark.
CSlideFunction::CommandState CSlideFunction::GetCommandState(UINT id) const {
    CommandState s;
    const int count = m_list.GetCount();
    const int index = m_list.GetIndex();
    const bool any = m_bActive && count > 0;
    switch (id) {
    case ID_SLIDE_PREV_FILE:
    case IDC_SLIDE_PREV:
        s.enabled = any && index > 0;
        break;
    case ID_SLIDE_NEXT_FILE:
    case IDC_SLIDE_NEXT:
        s.enabled = any && index < count - 1;
        break;
    case ID_SLIDE_FIRST_FILE:
    case ID_SLIDE_LAST_FILE:
        s.enabled = any;
        break;
    case IDC_SLIDE_UPDATE:
        s.enabled = m_bActive && count >= 1;
        break;
    case IDC_SLIDE_POSITION:
        s.enabled = any;
        s.text = PositionText();
        break;
    case ID_SLIDE_BROWSE_FOLDER:
        s.enabled = true;
        break;
    case ID_SLIDE_FILE_NUMBER:
        s.enabled = m_bActive;
        break;
    case ID_SLIDE_NORMAL_MODE:
    case ID_SLIDE_FIX_MODE:
        s.enabled = false;
        break;
    default:
        if (id >= ID_SLIDE_SORT_NONE && id <= ID_SLIDE_SORT_NONE + 3) {
            s.enabled = any;
            s.check = static_cast<int>(id - ID_SLIDE_SORT_NONE) == m_nSortKind ? 1 : 0;
        } else if (id == ID_SLIDE_SORT_ASCENDING || id == ID_SLIDE_SORT_DESCENDING) {
            s.enabled = any;
            s.check = static_cast<int>(id - ID_SLIDE_SORT_ASCENDING) == m_nSortDir ? 1 : 0;
        } else if (id >= ID_SLIDE_MENU_FIRST && id < ID_SLIDE_MENU_END) {
            s.enabled = true;
        }
        break;
    }
    return s;
}

// The listed ids leave out the page-menu entries, so for these, as for any foreign id, it returns
// false and touches nothing.
bool CSlideFunction::OnUpdateCommand(CCmdUI* cmdUI) const {
    const UINT id = cmdUI->m_nID;
    const bool known = id == ID_SLIDE_PREV_FILE || id == ID_SLIDE_NEXT_FILE || id == ID_SLIDE_FIRST_FILE || id == ID_SLIDE_LAST_FILE ||
                       id == IDC_SLIDE_PREV || id == IDC_SLIDE_NEXT || id == IDC_SLIDE_UPDATE ||
                       id == IDC_SLIDE_POSITION || id == ID_SLIDE_BROWSE_FOLDER || id == ID_SLIDE_FILE_NUMBER ||
                       id == ID_SLIDE_NORMAL_MODE || id == ID_SLIDE_FIX_MODE ||
                       (id >= ID_SLIDE_SORT_NONE && id <= ID_SLIDE_SORT_NONE + 3) || id == ID_SLIDE_SORT_ASCENDING ||
                       id == ID_SLIDE_SORT_DESCENDING;
    if (!known)
        return false;
    const CommandState s = GetCommandState(id);
    cmdUI->Enable(s.enabled);
    if (s.check >= 0)
        cmdUI->SetCheck(s.check);
    if (id == IDC_SLIDE_POSITION)
        cmdUI->SetText(s.text);
    return true;
}

// Browse Folder works even while inactive; the two mode commands are consumed without effect.
bool CSlideFunction::OnCommand(UINT id, bool ctrl) {
    const int count = m_list.GetCount();
    switch (id) {
    case ID_SLIDE_BROWSE_FOLDER:
        BrowseFolder();
        return true;
    case ID_SLIDE_NORMAL_MODE:
    case ID_SLIDE_FIX_MODE:
        return true;
    default:
        break;
    }
    const bool isSlide = id == ID_SLIDE_PREV_FILE || id == ID_SLIDE_NEXT_FILE || id == ID_SLIDE_FIRST_FILE || id == ID_SLIDE_LAST_FILE ||
                         id == IDC_SLIDE_PREV || id == IDC_SLIDE_NEXT || id == IDC_SLIDE_UPDATE ||
                         id == ID_SLIDE_FILE_NUMBER || (id >= ID_SLIDE_SORT_NONE && id <= ID_SLIDE_SORT_NONE + 3) ||
                         id == ID_SLIDE_SORT_ASCENDING || id == ID_SLIDE_SORT_DESCENDING ||
                         (id >= ID_SLIDE_MENU_FIRST && id < ID_SLIDE_MENU_END);
    if (!isSlide)
        return false;
    if (!m_bActive)
        return true; // every slide command waits for a list
    switch (id) {
    case ID_SLIDE_PREV_FILE: SlideToFile(-1, false); break;
    case ID_SLIDE_NEXT_FILE: SlideToFile(1, false); break;
    // First and last step by the file count, which StepTarget clamps to the ends: at index 4 of
    // 10, -10 gives -6 and so 0, +10 gives 14 and so 9. With Ctrl the bar's buttons do the same.
    case ID_SLIDE_FIRST_FILE: SlideToFile(-count, false); break;
    case ID_SLIDE_LAST_FILE: SlideToFile(count, false); break;
    case IDC_SLIDE_PREV: SlideToFile(ctrl ? -count : -1, false); break;
    case IDC_SLIDE_NEXT: SlideToFile(ctrl ? count : 1, false); break;
    case IDC_SLIDE_UPDATE: UpdateSlideList(); break;
    case ID_SLIDE_FILE_NUMBER: AskFileNumber(); break;
    case ID_SLIDE_SORT_ASCENDING:
    case ID_SLIDE_SORT_DESCENDING: SetSlideSortDir(static_cast<int>(id - ID_SLIDE_SORT_ASCENDING)); break;
    default:
        if (id >= ID_SLIDE_SORT_NONE && id <= ID_SLIDE_SORT_NONE + 3) {
            SetSlideSortKind(static_cast<int>(id - ID_SLIDE_SORT_NONE));
        } else {
            // The entry's offset within the shown page becomes an absolute index: with 30 per
            // page, page 1 and offset 5 open file 35. Offsets past the file count are ignored.
            const int offset = static_cast<int>(id - ID_SLIDE_MENU_FIRST);
            if (offset < count) {
                const int page = m_list.GetMenuPage();
                SlideToFile(page * CSlideList::MenuPageSize(m_nMenuNum) + offset, true);
                // The next opening of the menu shows the same page again.
                m_list.SetMenuPage(page - 1);
            }
        }
        break;
    }
    return true;
}

// Inserting each name before the end marker keeps them in order; entry k gets the id
// ID_SLIDE_MENU_FIRST + (k - first). Pages wrap: with 30 per page and 70 files successive calls
// show 0-29, 30-59, 60-69, then 0-29 again.
void CSlideFunction::FillPageMenu(CMenu& submenu) {
    submenu.RemoveMenu(ID_SLIDE_MENU_PLACEHOLDER, MF_BYCOMMAND);
    int first = 0, end = 0;
    m_list.NextMenuPage(m_nMenuNum, first, end);
    for (int k = first; k < end; ++k)
        submenu.InsertMenu(ID_SLIDE_MENU_END, MF_BYCOMMAND | MF_STRING,
                           ID_SLIDE_MENU_FIRST + static_cast<UINT>(k - first), m_list.GetName(k, false));
    submenu.RemoveMenu(ID_SLIDE_MENU_END, MF_BYCOMMAND);
}

void CSlideFunction::BrowseFolder() {
    const CString folder = BrowseForFolder(m_host.GetOwnerWindow(), LoadStringResource(kIdsSlideFolder),
                                           m_list.GetFolder(), GetComCtlLevel());
    if (!folder.IsEmpty())
        SetSlideFolder(folder);
}

// The dialog counts from 1; entering the current number opens nothing, since StepTarget then gives
// -1.
void CSlideFunction::AskFileNumber() {
    CInputNumberDlg dlg(m_host.GetOwnerWindow());
    dlg.m_strCaption = LoadStringResource(kIdsFileNumber);
    dlg.m_nMin = 1;
    dlg.m_nMax = m_list.GetCount();
    dlg.m_nValue = m_list.GetIndex() + 1;
    if (dlg.DoModal() == IDOK)
        SlideToFile(dlg.m_nValue - 1, true);
}
