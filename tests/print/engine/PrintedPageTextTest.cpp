// Every text of a printed page, as the printer receives it: no two texts lie over each
// other, none crosses the frame of a graph (a text belongs either beside a graph or inside
// it), each lies on the paper and each can be read on the white paper. One page of every
// built-in layout of every layout family, time-axis and X-Y.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "../PrintedPageCheck.h"
#include "PrintTestSupport.h"
#include "TestPaths.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/GdiTestUtil.h"
#include "platform/ui/CPrintInfo.h"

namespace {

using namespace printcheck;

std::string Slug(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '-');
    return s;
}

// A recording with eight analog channels in the colours a black screen favours (yellow, a
// light grey for a white trace, cyan...), each its own range, eight logic bits, cursor A, an
// event mark, and three X-Y graphs for the X-Y layouts.
struct ColourfulRecording : EngineFixture {
    static constexpr int kSamples = 3000, kStride = 18;
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(kSamples * kStride);
    ColourfulRecording() {
        EnsureGuiApp();
        header->m_nSampleCount = kSamples;
        const COLORREF colours[8] = {RGB(255, 0, 0),   RGB(0, 255, 0),    RGB(0, 128, 255),
                                     RGB(255, 255, 0), RGB(255, 0, 255),  RGB(0, 255, 255),
                                     RGB(255, 160, 0), RGB(224, 224, 224)};
        view.state.analog.clear();
        for (int ch = 0; ch < 8; ++ch) {
            PrintDisplayItem item;
            item.channel = ch;
            item.shown = true;
            item.colour = colours[ch];
            item.order = 100 - ch;
            item.dataOffset = ch;
            item.zoomRatio = 1 + ch % 3;
            view.state.analog.push_back(item);
            header->m_AnalogCh[ch].m_strComment.Format("Probe %d", ch + 1);
        }
        for (int bit = 0; bit < 8; ++bit) {
            PrintDisplayItem item;
            item.channel = bit;
            item.shown = true;
            item.colour = colours[bit];
            item.logicSlot[0] = item.logicSlot[1] = item.logicSlot[2] = bit / 4;
            item.dataOffset = 8;
            item.logicBit = bit;
            view.state.logic.push_back(item);
        }
        for (int i = 0; i < kSamples; ++i) {
            std::uint8_t* row = &data[static_cast<size_t>(i) * kStride];
            for (int ch = 0; ch < 8; ++ch) {
                const auto v =
                    static_cast<std::int16_t>((ch + 1) * 300 * std::sin(i * 0.01 * (ch + 1)));
                row[2 * ch] = static_cast<std::uint8_t>(v >> 8),
                        row[2 * ch + 1] = static_cast<std::uint8_t>(v);
            }
            row[17] = static_cast<std::uint8_t>(i / 37); // each bit its own period
        }
        view.Range(0, kSamples - 1, kSamples - 1);
        view.state.rowStrides = {kStride, kStride, kStride, kStride};
        view.state.logicGroups = 2;
        view.state.cursorA = 700, view.state.cursorAShown = true;
        auto mark = std::make_unique<EventMark>();
        mark->m_nPosition = 2100;
        header->m_EventMarks.push_back(std::move(mark));
        view.state.xyStart = 0, view.state.xyEnd = kSamples - 1;
        for (int g = 0; g < 3; ++g) {
            PrintXyGraph& x = view.state.xyGraphs[g];
            x.on = true;
            x.xChannel = g, x.yChannel = g + 3;
            x.colour = colours[g + 3];
            x.order = 10 - g;
            x.layout2Landscape = x.layout2Portrait = g % 2, x.layout4 = g;
        }
        engine.SetDataSize(static_cast<std::int64_t>(data.size()));
    }

    PrintSettings base; // the settings apart from the layout
    void UseLayout(int index, bool portrait) {
        view.state.kind = index >= 9 ? PrintViewState::Xy : PrintViewState::TimeAxis;
        PrintSettings s = base;
        s.Portrait = portrait;
        s.PrtTemplate = index, s.PrtTemplateXY = index;
        s.PrtSection = 1;
        s.Fit1Page = 1;
        engine.SetSettings(s);
    }

    // Page 1 of a built-in layout on a 150-dpi recording printer of the family's paper.
    std::vector<PageText> texts;
    std::vector<RECT> frames;
    int paperWidth = 0, paperHeight = 0; // device pixels
    bool PrintFirstPage(int index, bool portrait, bool a3) {
        const bool xy = index >= 9;
        UseLayout(index, portrait);
        TextBoxPrinter dc;
        const int w = a3 ? 1754 : 1240, h = a3 ? 2480 : 1754; // A4 or A3 at 150 dpi
        paperWidth = portrait ? w : h, paperHeight = portrait ? h : w;
        dc.SetPrinter(150, paperWidth, paperHeight);
        CPrintInfo info;
        info.m_pd.orientation = portrait ? 1 : 2;
        info.m_pd.paperSize = a3 ? 8 : 9;
        if (!engine.BeginPrint(&dc, &info, header.get(), xy ? 2 : 1))
            return false;
        info.m_nCurPage = 1;
        engine.PrepareDC(&dc, &info);
        const bool ok = engine.PrintGraph(&dc, &info, data.data(), nullptr);
        engine.OnAfterPrint();
        texts = dc.texts;
        frames = dc.frames;
        return ok;
    }

    // The same page as a page of a PDF, to be looked at.
    void AddPdfPage(CPrinterDC& dc, int index, bool portrait, bool a3) {
        UseLayout(index, portrait);
        CPrintInfo info;
        info.m_pd.orientation = portrait ? 1 : 2;
        info.m_pd.paperSize = a3 ? 8 : 9;
        ASSERT_TRUE(engine.BeginPrint(&dc, &info, header.get(), index >= 9 ? 2 : 1));
        info.m_nCurPage = 1;
        engine.PrepareDC(&dc, &info);
        EXPECT_GT(dc.StartPage(), 0);
        EXPECT_TRUE(engine.PrintGraph(&dc, &info, data.data(), nullptr));
        EXPECT_GT(dc.EndPage(), 0);
        engine.OnAfterPrint();
    }
};

} // namespace

TEST(PrintedPage, EveryTextOfEveryLayoutFamilyStandsAloneAndReadsOnWhite) {
    EnsureGuiApp();
    struct Family {
        const char* name;
        bool portrait, a3;
        int modelFamily;
        bool wide;
    } families[] = {
        {"landscape A3 group A", false, true, 4, false},
        {"landscape A4 group A", false, false, 4, false},
        {"landscape A3 group B wide", false, true, 3, true},
        {"landscape A3 group B", false, true, 3, false},
        {"landscape A4 group B", false, false, 3, false},
        {"portrait A3 group A", true, true, 4, false},
        {"portrait A4 group A", true, false, 4, false},
        {"portrait A3 group B wide", true, true, 3, true},
        {"portrait A3 group B", true, true, 3, false},
        {"portrait A4 group B", true, false, 3, false},
    };
    for (const Family& f : families) {
        const std::string pdf = std::string(TestOutputDir()) + "/printed-page-" + Slug(f.name) + ".pdf";
        auto pdfDc = CPrinterDC::ForPdf(pdf.c_str());
        pdfDc->GetPrinter()->setPageSize(QPageSize(f.a3 ? QPageSize::A3 : QPageSize::A4));
        pdfDc->GetPrinter()->setPageOrientation(f.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        pdfDc->ResetDC();
        EXPECT_GT(pdfDc->StartDoc("layouts"), 0);
        for (int index = 0; index < 12; ++index) {
            SCOPED_TRACE(std::string(f.name) + ", layout " + std::to_string(index));
            ColourfulRecording r;
            r.header->m_nModelFamily = f.modelFamily;
            r.header->m_bDivision24 = f.wide;
            if (f.wide)
                r.header->m_HeaderBlock0[24] = '5', r.header->m_HeaderBlock0[25] = '5',
                r.header->m_HeaderBlock0[26] = '4', r.header->m_HeaderBlock0[27] = '1';
            ASSERT_TRUE(r.PrintFirstPage(index, f.portrait, f.a3))
                << r.engine.GetErrorText().GetString();
            ASSERT_FALSE(r.frames.empty());
            ASSERT_GT(r.texts.size(), 10u);
            if (index == 0) { // the value gauges' units, each bracket closed at its unit
                EXPECT_NE(std::find_if(r.texts.begin(), r.texts.end(),
                                       [](const PageText& t) { return t.text == " [V]"; }),
                          r.texts.end());
            }
            const RECT paper{0, 0, r.paperWidth, r.paperHeight};
            ExpectReadablePage(r.texts, r.frames, paper);
            r.AddPdfPage(*pdfDc, index, f.portrait, f.a3);
        }
        EXPECT_GT(pdfDc->EndDoc(), 0);
    }
}

// Graphs filled with a dark background colour, in colour and in grey: the texts inside them
// (information lines, flags, value boxes, logic names) read on the fill, those beside them on
// the paper.
TEST(PrintedPage, TextsInsideADarkGraphReadOnItsFill) {
    EnsureGuiApp();
    struct Case {
        COLORREF gridBack;
        int colourMode;
    } cases[] = {{RGB(0, 0, 64), 0}, {RGB(0, 0, 64), 1}, {RGB(40, 40, 40), 0}};
    const std::string pdf = std::string(TestOutputDir()) + "/printed-page-dark-graphs.pdf";
    auto pdfDc = CPrinterDC::ForPdf(pdf.c_str());
    pdfDc->GetPrinter()->setPageSize(QPageSize(QPageSize::A4));
    pdfDc->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
    pdfDc->ResetDC();
    EXPECT_GT(pdfDc->StartDoc("dark graphs"), 0);
    for (const Case& c : cases) {
        for (int index = 0; index < 12; ++index) {
            SCOPED_TRACE(testing::Message() << "back " << std::hex << c.gridBack << std::dec
                                            << " mode " << c.colourMode << ", layout " << index);
            ColourfulRecording r;
            r.base.GridBack = c.gridBack;
            r.base.ColorMode = c.colourMode;
            ASSERT_TRUE(r.PrintFirstPage(index, false, false))
                << r.engine.GetErrorText().GetString();
            const long onFill =
                std::count_if(r.texts.begin(), r.texts.end(), [&](const PageText& t) {
                    return t.background != RGB(255, 255, 255);
                });
            EXPECT_GT(onFill, 0) << "texts inside the graphs";
            ExpectReadablePage(r.texts, r.frames, RECT{0, 0, r.paperWidth, r.paperHeight});
            r.AddPdfPage(*pdfDc, index, false, false);
        }
    }
    EXPECT_GT(pdfDc->EndDoc(), 0);
}
