#pragma once
// CSlideFunction: stepping through the waveform files of one folder like slides. After a
// file opens the application notes it here; the list of its folder (CSlideList) is built,
// and the commands previous, next, first, last, file number, a pick from the dialog bar's
// paged menu, Browse Folder and the sort commands replace the shown file by another of
// the list in the same kind of window, at the same place and size. What it needs of the
// application (opening a file, the active frame's kind, closing the old frames) goes
// through ISlideHost. Synthesis of combined documents is left out: no document of this
// system is combined. UI thread.
#include "app/SlideList.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/FrameworkIds.h" // WM_SAVE_FRAME_STATE

class CCmdUI;
class CDocument;
class CMenu;
class CWnd;

// The slide commands.
inline constexpr UINT ID_SLIDE_NEXT_FILE = 33747;
inline constexpr UINT ID_SLIDE_PREV_FILE = 33748;
inline constexpr UINT ID_SLIDE_FIRST_FILE = 33749;
inline constexpr UINT ID_SLIDE_LAST_FILE = 33750;
inline constexpr UINT IDC_SLIDE_PREV = 1085;   // dialog bar "<<", mouse back button
inline constexpr UINT IDC_SLIDE_NEXT = 1578;   // dialog bar ">>", mouse forward button
inline constexpr UINT IDC_SLIDE_UPDATE = 1579; // dialog bar "Update"
inline constexpr UINT IDC_SLIDE_POSITION = 1081;
inline constexpr UINT ID_SLIDE_BROWSE_FOLDER = 33804;
inline constexpr UINT ID_SLIDE_NORMAL_MODE = 33805;
inline constexpr UINT ID_SLIDE_FIX_MODE = 33806;
inline constexpr UINT ID_SLIDE_FILE_NUMBER = 33807;
inline constexpr UINT ID_SLIDE_SORT_NONE = 33813; // ..33816: none, name, type, date
inline constexpr UINT ID_SLIDE_SORT_ASCENDING = 33820;
inline constexpr UINT ID_SLIDE_SORT_DESCENDING = 33821;
inline constexpr UINT ID_SLIDE_MENU_PLACEHOLDER = 33861;
inline constexpr UINT ID_SLIDE_MENU_FIRST = 33862; // ..33962: entries of the shown page
inline constexpr UINT ID_SLIDE_MENU_END = 33963;

class ISlideHost {
public:
    virtual ~ISlideHost() = default;
    // Opens a file as File > Open does (the application notes it with NoteSlideFile).
    virtual CDocument* OpenSlideFile(const CString& path) = 0;
    // The active child frame's FrameKind, -1 without one.
    virtual int GetActiveFrameKind() const { return -1; }
    // The kind of frame the next file opens in.
    virtual void SetFrameType(int kind) { (void)kind; }
    // Every frame that shows `doc` (each view's parent frame, the main window excepted):
    // WM_SAVE_FRAME_STATE sent, then WM_CLOSE posted.
    virtual void CloseFramesOf(CDocument* doc);
    // The window that owns the slide function's dialogs and menus.
    virtual CWnd* GetOwnerWindow() const { return nullptr; }
};

class CSlideFunction {
public:
    explicit CSlideFunction(ISlideHost& host) : m_host(host) {}

    // Settings of the profile section "Main" ("SlideSortKind", "SlideSortDir",
    // "SlideMenuNum", "SlideMode"), kept by the application's settings.
    int m_nSortKind = 0;
    int m_nSortDir = 0;
    int m_nMenuNum = 30;
    int m_nMode = 0;

    bool IsActive() const { return m_bActive; }
    // True only while a step opens the next file: the new child frame then takes the old
    // frame's position as well as its size.
    bool IsSliding() const { return m_bSliding; }
    const CSlideList& GetList() const { return m_list; }
    CSlideList& GetList() { return m_list; }
    const CString& GetCurrentName() const { return m_strCurrent; }
    CDocument* GetSlideDocument() const { return m_pDocument; }

    // After a file was opened (by any road).
    void NoteSlideFile(CDocument* doc, const CString& path);
    // A document that closes is forgotten; the function stays active once a file has
    // opened, and keeps its list and position for the next step.
    void ForgetDocument(CDocument* doc);
    bool ScanWaveFolder(const CString& folder);
    void SelectSlideFile(const CString& name);
    void UpdateSlideList();
    void SetSlideFolder(const CString& folder);
    void SetSlideSortKind(int kind);
    void SetSlideSortDir(int dir);
    // Opens the file a step leads to; true when another file was opened.
    bool SlideToFile(int step, bool absolute);
    CString GetSlideFileName(int index, bool withFolder) const { return m_list.GetName(index, withFolder); }

    // The commands of the table above; ctrl: Ctrl held (the bar's buttons and the mouse's
    // buttons then go to the first or last file). False for an id that is not a slide
    // command.
    bool OnCommand(UINT id, bool ctrl = false);
    // The update rule of an id: enabled, check mark (-1: none) and text (1081 only).
    struct CommandState {
        bool enabled = false;
        int check = -1;
        CString text;
    };
    CommandState GetCommandState(UINT id) const;
    bool OnUpdateCommand(CCmdUI* cmdUI) const;
    // The dialog bar's position text: "%d/%d", or "---" while inactive or empty.
    CString PositionText() const;

    // Fills the dialog bar menu's submenu 3 with the next page of file names (before
    // 33963, which is then removed; the placeholder 33861 is removed first).
    void FillPageMenu(CMenu& submenu);
    // Folder dialog and number dialog of 33804 and 33807.
    void BrowseFolder();
    void AskFileNumber();

private:
    ISlideHost& m_host;
    CSlideList m_list;
    bool m_bActive = false;
    bool m_bSliding = false;
    CString m_strCurrent;
    CDocument* m_pDocument = nullptr;
};
