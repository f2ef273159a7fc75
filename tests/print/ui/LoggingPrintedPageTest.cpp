// Every text of the logging print's pages, as the printer receives them through the logging
// view's print: no two texts lie over each other, none crosses a table block's frame, each
// lies on the paper, reads on white and is whole in its cell. Portrait and landscape pages, single
// and paired samples, the widest time notation and columns wrapped onto further lines.
#include <string>

#include <gtest/gtest.h>

#include "../../views/logging/LoggingTestSupport.h"
#include "../PrintedPageCheck.h"
#include "EngineHost.h"
#include "UiTestSupport.h"
#include "host/AppHost.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrintSettings.h"
#include "print/engine/PrtGraph.h"
#include "views/logging/LoggingView.h"

using namespace printcheck;

TEST(LoggingPrintedPage, EveryTextStandsAloneOnThePaperAndReadsOnWhite) {
    EnsureApplication();
    logtest::Host docHost;
    struct Case {
        const char* name;
        bool paired;
        int portrait, fontSize, notation;
        RECT margins; // mm
    } cases[] = {
        {"portrait single date", false, 1, 80, 0, RECT{10, 10, 10, 10}},
        {"landscape paired time", true, 0, 60, 1, RECT{5, 20, 5, 20}},
        {"portrait paired seconds, small margins", true, 1, 100, 2, RECT{2, 2, 2, 2}},
        {"landscape single data number", false, 0, 80, 3, RECT{20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wavefix::Code1Options o;
        o.function = c.paired ? "REC" : "MEM";
        o.usedAnalog = "1111111100000000";
        o.usedLogic = "1100";
        o.dataCount = 120;
        o.channels = {
            {0, "Supply", "V"}, {3, "Motor current", "A"}, {6, "Bearing temperature", "degC"}};
        auto doc =
            logtest::OpenCode1(o, std::string("page-") + (c.paired ? "rec" : "mem") + ".MEM");
        ASSERT_NE(doc, nullptr);
        for (int ch = 0; ch < 8; ++ch)
            doc->GetHead().m_AnalogCh[ch].m_bShown[0] = 1;
        CPrtGraph engine;
        EngineHost host(&engine);
        LoggingPrintSettings s;
        s.LoggingPortrait = c.portrait;
        s.LoggingLogFont = DefaultPrintFont(-8);
        s.LoggingFontSize = c.fontSize;
        s.LoggingMargin = c.margins;
        engine.SetLoggingSettings(s);
        CLoggingView view;
        view.AttachDocument(doc.get());
        logging::CLoggingRowModel& m = view.Model();
        m.SetDocument(doc.get());
        m.analogShown.assign(16, 1);
        m.logicShown.assign(64, 1);
        m.timeNotation = c.notation;
        m.valueFormat = 0;
        m.thinFactor = 1;
        m.UpdateRowCount();

        // An A4 printer at 150 dpi whose paper the job turns as "LoggingPortrait" asks.
        TextBoxPrinter dc;
        const int w = c.portrait ? 1240 : 1754, h = c.portrait ? 1754 : 1240;
        dc.SetPrinter(150, w, h);
        CPrintInfo info;
        info.m_bDirect = TRUE; // no print dialog: the printer as it stands
        info.m_pd.orientation = c.portrait ? 1 : 2;
        ASSERT_TRUE(view.OnPreparePrinting(&info));
        view.OnBeginPrinting(&dc, &info);
        ASSERT_GE(info.GetMaxPage(), 1u) << engine.GetErrorText().GetString();
        const UINT pages = std::min<UINT>(info.GetMaxPage(), 3);
        for (UINT page = 1; page <= pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            dc.texts.clear(), dc.frames.clear();
            info.m_nCurPage = page;
            view.OnPrepareDC(&dc, &info);
            view.OnPrint(&dc, &info);
            ASSERT_GT(dc.texts.size(), 20u);
            ASSERT_FALSE(dc.frames.empty());
            ExpectReadablePage(dc.texts, dc.frames, RECT{0, 0, w, h});
            // A table cell holds its whole text: a cut number would be read as another.
            for (const PageText& t : dc.texts)
                EXPECT_FALSE(t.cut) << Describe(t) << " is cut by its cell";
        }
        view.OnEndPrinting(&dc, &info);
    }
}
