#include "ControlsTestSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include "TestPaths.h"
#include "common/controls/CColorListCtrl.h"

#include <gtest/gtest.h>

RecordingParent::RecordingParent(UINT first, UINT last) : m_first(first), m_last(last) {
    EnsureApplication();
    CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
}

RecordingParent::~RecordingParent() {
    if (IsWindow())
        DestroyWindow();
}

LRESULT RecordingParent::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= m_first && msg <= m_last) {
        messages.push_back({msg, wParam, lParam});
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

std::vector<RecordingParent::Message> RecordingParent::Of(UINT msg) const {
    std::vector<Message> out;
    for (const Message& m : messages)
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

void PaintNow(CWnd& wnd) {
    if (QWidget* w = wnd.GetWidget()) {
        w->window()->show();
        QCoreApplication::processEvents();
        w->window()->grab();
    }
}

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
