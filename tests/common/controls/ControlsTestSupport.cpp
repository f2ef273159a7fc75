/*
 * Helpers shared by the controls tests. RecordingParent is a top-level window that logs a range of
 * messages instead of handling them. PaintNow and SaveScreenshot show and render a control's
 * top-level Qt widget. The list checks draw rows into a recording DC and compare the drawn text
 * with the column widths and cell texts.
 */
#include "ControlsTestSupport.h"

#include "TestPaths.h"
#include "common/controls/CColorListCtrl.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/OwnerDraw.h"
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

// The application must exist before CreateEx makes the 400x300 top-level window, which has no
// parent.
RecordingParent::RecordingParent(UINT first, UINT last) : m_first(first), m_last(last) {
    EnsureApplication();
    CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
}

// Destroys the window only if it still exists, because a test may already have destroyed it, as
// the dialog test does with its own window.
RecordingParent::~RecordingParent() {
    if (IsWindow())
        DestroyWindow();
}

LRESULT RecordingParent::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages from m_first to m_last inclusive are logged and answered with 0, skipping default
    // handling. A range of (0, 0) logs only message 0.
    if (msg >= m_first && msg <= m_last) {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// Returns copies of the logged messages with that id, in arrival order.
std::vector<RecordingParent::Message> RecordingParent::Of(UINT msg) const {
    std::vector<Message> out;
    for (const Message& m : messages)
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

// Showing the top-level window, processing pending events and then calling grab() renders it,
// which runs paint handlers such as the colour list's rectangle recording. A window without a
// widget is left alone.
void PaintNow(CWnd& wnd) {
    if (QWidget* w = wnd.GetWidget()) {
        w->window()->show();
        QCoreApplication::processEvents();
        w->window()->grab();
    }
}

// Returns an empty string when the window has no widget. Otherwise it renders the top-level window
// and returns the path name.png under TestOutputDir.
std::string SaveScreenshot(CWnd& wnd, const char* name) {
    QWidget* w = wnd.GetWidget();
    if (!w)
        return {};
    QWidget* top = w->window();
    top->show();
    QCoreApplication::processEvents();
    const std::string path = std::string(TestOutputDir()) + "/" + name + ".png";
    top->grab().save(QString::fromStdString(path));
    return path;
}

// For each column from firstColumn on, the title needs 12 pixels of margin within the column
// width. Each cell text needs 12 pixels too, except in column 0, where it needs the row's label
// height plus 4.
void ExpectColumnTextsFit(CColorListCtrl& list, int firstColumn) {
    for (int c = firstColumn; c < list.GetColumnCount(); ++c) {
        char title[64] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        ASSERT_TRUE(list.GetColumn(c, &col));
        EXPECT_LE(list.GetStringWidth(title) + 12, list.GetColumnWidth(c)) << title;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            const CString text = list.GetItemText(r, c);
            CRect label;
            list.GetItemRect(r, &label, LVIR_LABEL);
            const int lead = c == 0 ? label.Height() + 4 : 12;
            EXPECT_LE(list.GetStringWidth(text) + lead, list.GetColumnWidth(c))
                << title << " " << text.GetString();
        }
    }
}

// A negative or past-the-end lastRow means the last row. Each row is drawn with ODA_DRAWENTIRE
// into a fresh 4096x4096 recording DC through list.DrawItem. The texts of its DrawText calls, in
// drawing order, become that row's entry.
std::vector<std::vector<std::string>> ShownCellTexts(CListCtrl& list, int firstRow, int lastRow) {
    std::vector<std::vector<std::string>> rows;
    if (lastRow < 0 || lastRow >= list.GetItemCount())
        lastRow = list.GetItemCount() - 1;
    for (int r = firstRow; r <= lastRow; ++r) {
        CRecordingDC dc(4096, 4096);
        // A row starts in the list's own font, as the list's painting gives it.
        if (CFont* font = list.GetFont())
            dc.SelectObject(font);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = static_cast<UINT>(r);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = &list;
        dis.pDC = &dc;
        dis.hDC = dc.GetSafeHdc();
        list.GetItemRect(r, &dis.rcItem, LVIR_BOUNDS);
        list.DrawItem(&dis);
        std::vector<std::string> texts;
        for (const CDcCall& call : dc.CallsOf(DcOp::DrawText))
            texts.push_back(call.text);
        rows.push_back(std::move(texts));
    }
    return rows;
}

void ExpectCellsShownWhole(CListCtrl& list, int firstColumn, const std::string& what, int firstRow,
                           int lastRow) {
    // Each row must draw exactly one text per column. From firstColumn on, each drawn text must
    // equal the cell text exactly, so text drawn shortened or cut does not match.
    const auto shown = ShownCellTexts(list, firstRow, lastRow);
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const int r = firstRow + i;
        const auto& texts = shown[static_cast<size_t>(i)];
        ASSERT_EQ(static_cast<int>(texts.size()), list.GetColumnCount()) << what << " row " << r;
        for (int c = firstColumn; c < list.GetColumnCount(); ++c)
            EXPECT_EQ(texts[static_cast<size_t>(c)], list.GetItemText(r, c).GetString())
                << what << " row " << r << " column " << c << " (width " << list.GetColumnWidth(c)
                << ")";
    }
}
