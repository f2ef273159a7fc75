// Channel labels of the X-Y view: the remark rows, gauge captions and gauge tips name a
// channel by unit and number ("M%d:CH%d") when the file has several unit blocks, by its
// stored name otherwise, and always by the axis's own unit; and the hidden Style menu's
// marker entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestPaths.h"
#include "XyViewHarness.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Profile.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/CMenu.h"

using namespace xytest;

namespace {

class XyLabels : public xytest::FreshProfileTest {};

std::string Trimmed(CString s) {
    s.Trim();
    return s.GetString();
}

// True when a text drawn on the recording begins with `prefix`.
bool DrewTextStarting(const CRecordingDC& dc, const std::string& prefix) {
    for (const CDcCall& c : dc.Calls())
        if ((c.op == DcOp::TextOut || c.op == DcOp::DrawText || c.op == DcOp::ExtTextOut) &&
            c.text.rfind(prefix, 0) == 0)
            return true;
    return false;
}

}  // namespace

TEST_F(XyLabels, RemarkRowsGaugeCaptionsAndTipsByUnitBlocksAndTheAxisUnit) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("labels.MEM", wavefix::WriteCode1File(SineOptions(400)))));
    CXyView& v = h.view;
    CWaveHeadInfo& head = h.doc.GetHead(0);
    struct Case {
        const char* name;
        DWORD unitBlocks;
        int xUnit;             // the unit block of graph 0's X axis
        int type;              // remark type
        bool numbered;
        std::string label;     // "" : the header's channel name of (xUnit, 0)
        bool drawn;            // the X axis has a display item, so its gauge is drawn
    };
    const Case cases[] = {
        {"one unit block: the stored name", 1, 0, 1, false, "", true},
        {"one unit block, comment type", 1, 0, 0, false, "", true},
        {"two unit blocks: numbered", 2, 0, 1, true, "M1:CH1", true},
        {"two unit blocks, comment type", 2, 0, 0, true, "M1:CH1", true},
        {"two unit blocks, settings and comment type", 2, 0, 3, true, "M1:CH1", true},
        {"an axis on the second unit block", 2, 1, 1, true, "M2:CH1", false},
        {"an axis on the second unit block, one unit block", 1, 1, 1, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        head.m_nUnitBlocks = c.unitBlocks;
        v.RebuildChannelTables(0, false);
        ASSERT_EQ(v.IsNumberedNames(), c.numbered);
        ASSERT_GE(v.GetXyGraphCount(), 1);
        v.SetGraphChannel(0, 0, c.xUnit, 0, 0);
        v.SetGraphChannel(0, 1, 0, 1, 0);
        const XyGraphSetting* g = v.XyGraphAt(0);
        ASSERT_EQ(g->unit[0], c.xUnit);

        const std::string name = c.label.empty() ? std::string(head.GetChannelName(c.xUnit, 0, 0).GetString()) : c.label;
        const std::string unit = Trimmed(head.GetChannelUnit(c.xUnit, 0));
        const std::string comment = Trimmed(head.GetChannelComment(c.xUnit, 0, true));
        const std::string setting = head.GetChannelSettingLine(c.xUnit, 0).GetString();
        const std::string label = (c.numbered ? "(M" + std::to_string(c.xUnit + 1) + ":CH1)" : "(" + name + ")") + "[" + unit + "]";
        const std::string body = c.type == 0 ? comment + label : c.type == 3 ? setting + " " + comment + label : label;
        EXPECT_EQ(std::string(v.GetRemarkText(0, 1, c.type).GetString()), "X:" + body);
        EXPECT_EQ(std::string(v.GetChannelLabel(0, c.xUnit, 0).GetString()), name);
        // The Y axis stays on unit block 0, channel 2.
        const std::string yName = c.numbered ? "M1:CH2" : std::string(head.GetChannelName(0, 1, 0).GetString());
        EXPECT_EQ(std::string(v.GetRemarkText(0, 2, 1).GetString()),
                  "Y:(" + yName + ")[" + Trimmed(head.GetChannelUnit(0, 1)) + "]");

        if (!c.drawn) continue;
        // The gauge caption (type 1) begins with the label, and the gauge's tip is the label.
        h.Composed();
        CRecordingDC xdc, ydc;
        v.DrawXGauge(&xdc, 0);
        v.DrawYGauge(&ydc, 0);
        EXPECT_TRUE(DrewTextStarting(xdc, name)) << name;
        EXPECT_TRUE(DrewTextStarting(ydc, yName)) << yName;
        const CXyView::Panel& p = v.GetPanel(0);
        EXPECT_EQ(std::string(v.GetToolTipText(v.HitTestPart(p.xGauge.CenterPoint())).GetString()), name);
        EXPECT_EQ(std::string(v.GetToolTipText(v.HitTestPart(p.yGauge.CenterPoint())).GetString()), yName);
    }
    head.m_nUnitBlocks = 1;
}

// The hidden waveform menu's Style popup offers dot, line and the first marker; the marker
// entry gives every trace of the sheet style 2 and is checked then.
TEST_F(XyLabels, TheHiddenStyleMenuOffersTheFirstMarker) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("stylemenu.MEM", wavefix::WriteCode1File(SineOptions()))));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(233));
    CMenu* style = nullptr;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()) && !style; ++i) {
        CString name;
        menu.GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
        if (name == "__WAVEFORM_SECRET__") style = menu.GetSubMenu(i) ? menu.GetSubMenu(i)->GetSubMenu(0) : nullptr;
    }
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->GetMenuItemCount(), 3u);
    const UINT ids[] = {33489, 33490, 33491};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(style->GetMenuItemID(i), ids[i]);
    CString text;
    style->GetMenuString(33491, text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text.GetString()), "Marker &1");

    CXyView& v = h.view;
    ASSERT_GE(v.GetXyGraphCount(), 1);
    v.OnCmdMsg(33491, CN_COMMAND, nullptr);
    for (int n = 0; n < v.GetXyGraphCount(); ++n) EXPECT_EQ(v.GetGraphStyle(n), 2) << n;
    for (UINT id : ids) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&v, FALSE);
        EXPECT_EQ(ui.m_check.value_or(0) != 0, id == 33491) << id;
    }
}

// While the profile holds no strip width, channel texts longer than the default width widen
// the strip (up to a third of the view) instead of ending in an ellipsis: it shows every pixel
// that a strip stored wide enough shows, and the width it took is stored when the view goes.
// A stored width is the user's and is kept, however long the texts.
TEST_F(XyLabels, RemarkStripWidensToItsTextsOnlyWhileNoWidthIsStored) {
    wavefix::Code1Options o = SineOptions(400);
    o.channels = {{0, "Sine at the input", "V"}, {1, "Cosine at the output", "V"}};
    const std::string path = WriteFixture("remarkwidth.MEM", wavefix::WriteCode1File(o));
    // The strip's pixels; stored < 0 leaves the key out of the profile.
    auto strip = [&](int stored, int* stripWidth, int* storedAfter) {
        SetProfileStore(std::make_unique<CMemoryProfileStore>());
        WriteProfileInt("Xy", "RemarkType", 0);  // comment and name
        if (stored >= 0)
            WriteProfileInt("Xy", "RemarkRegionWidth", stored);
        QImage pixels;
        {
            XyHarness h;
            // Wide enough that the height sets the graphs' size, whatever the strip's width.
            EXPECT_TRUE(h.Open(path, 1400, 320));
            const QImage image = h.Composed();
            const CRect r = h.view.GetRemarkRect();
            *stripWidth = r.Width();
            pixels = image.copy(r.left, r.top, r.Width(), r.Height());
        }
        *storedAfter = static_cast<int>(GetProfileInt("Xy", "RemarkRegionWidth", -1));
        return pixels;
    };
    int fittedWidth = 0, wide = 0, kept = 0, after = 0;
    const QImage fitted = strip(-1, &fittedWidth, &after);
    EXPECT_GT(fittedWidth, 120);
    EXPECT_LE(fittedWidth, 1400 / 3);
    EXPECT_EQ(after, fittedWidth);
    const QImage reference = strip(400, &wide, &after);
    EXPECT_EQ(wide, 400);
    EXPECT_EQ(after, 400);
    strip(120, &kept, &after);
    EXPECT_EQ(kept, 120);
    EXPECT_EQ(after, 120);
    fitted.save(QString("%1/xy-remark-fitted.png").arg(TestOutputDir()));
    // Rows only: the scroll arrows (10 pixels at either end) stand at each strip's middle.
    ASSERT_EQ(fitted.height(), reference.height());
    const int rows = fitted.height() - 20;
    EXPECT_EQ(fitted.copy(0, 10, fittedWidth, rows), reference.copy(0, 10, fittedWidth, rows));
}
