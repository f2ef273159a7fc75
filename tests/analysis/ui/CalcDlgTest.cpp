// The parameter calculation dialog driven headless: Calc per range slot, the columns and
// cells, the value formats, Copy All, the label, double-click jumps, and the stored results
// surviving a closed window and another file's view.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include "DialogScene.h"
#include "FreedMemoryPattern.h"
#include "analysis/ui/AnalysisUi.h"
#include "analysis/ui/CalcDlg.h"
#include "common/controls/CColorListCtrl.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/UiTestSupport.h"
#include "common/controls/ControlsTestSupport.h"
#include "fixtures/WaveFileWriter.h"

namespace {

// A square wave: period 10, 5 samples at 100 then 5 at -100.
std::vector<std::int16_t> Square(int n) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = (i % 10) < 5 ? 100 : -100;
    return v;
}

std::vector<std::string> Lines(const CString& text) {
    std::vector<std::string> lines;
    std::stringstream in(text.GetString());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Cell(const char* format, double v) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

int ColumnOf(CCalcDlg& dlg, const char* caption) {
    for (int c = 0; c < dlg.List().GetColumnCount(); ++c) {
        LVCOLUMN col;
        char buf[64] = {};
        col.mask = LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = sizeof buf;
        if (dlg.List().GetColumn(c, &col) && std::string(buf) == caption)
            return c;
    }
    return -1;
}

// A click on one of the range radios (their ids are not in order).
void ChooseRange(CCalcDlg& dlg, int id) {
    for (int r : {CCalcDlg::IDC_ALL, CCalcDlg::IDC_SELECTION, CCalcDlg::IDC_AB_CURSOR})
        dlg.CheckDlgButton(r, r == id ? 1 : 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

TEST(CalcDlg, CalcPerRangeSlotCopyAllAndJumps) {
    EnsureApplication();
    WriteProfileString("CalcDlg", "ColWidth", "");  // no stored widths: the defaults' look
    CDialogScene scene("calc.dat", Square(200));
    ASSERT_TRUE(scene.Ok());
    scene.State().selStart = 20;
    scene.State().selEnd = 39;
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_FALSE(dlg.Create(nullptr));  // it exists already
    CString label;
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, label);
    EXPECT_STREQ(label.GetString(), " No calculation results");

    dlg.ClickButton(CCalcDlg::IDC_CALC);
    // The analog channel and the four bits of logic channel 0.
    ASSERT_EQ(dlg.List().GetItemCount(), 5);
    // Every item is on: the channel column and 25 item columns for a single-value file.
    EXPECT_EQ(dlg.List().GetColumnCount(), 26);
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, label);
    EXPECT_NE(std::string(label.GetString()).find("(0) to "), std::string::npos) << label.GetString();
    const CString all = dlg.CopyText(CCalcDlg::ID_COPY_ALL);
    const auto lines = Lines(all);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], label.GetString());
    EXPECT_EQ(lines[1].substr(0, 3), "CH\t");
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 25) << lines[i];
    // Every title and value shows whole by the list's own text measure.
    ExpectColumnTextsFit(dlg.List(), 1);
    SaveScreenshot(dlg, "analysis-calc-dialog");

    // ON COUNT is an integer; the floating-point format writes 8 decimals.
    const int onCount = ColumnOf(dlg, "ON COUNT[count]");
    const int average = ColumnOf(dlg, "AVERAGE");
    ASSERT_GT(onCount, 0);
    ASSERT_GT(average, 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CCalcDlg::ID_FLOATING, 0), 0);
    // Half the samples at 100, half at -100: each item shows its own value, not the one
    // stored before it (RMS once showed AVERAGE's).
    const double up = scene.Physical(kCalcAnalog, 0, 100), down = scene.Physical(kCalcAnalog, 0, -100);
    EXPECT_STREQ(dlg.List().GetItemText(0, average).GetString(), Cell("%.8f", (up + down) / 2).c_str());
    EXPECT_STREQ(dlg.List().GetItemText(0, ColumnOf(dlg, "RMS")).GetString(),
                 Cell("%.8f", std::sqrt((up * up + down * down) / 2)).c_str());
    EXPECT_STREQ(dlg.List().GetItemText(0, ColumnOf(dlg, "P-P")).GetString(), Cell("%.8f", up - down).c_str());
    EXPECT_EQ(dlg.List().GetItemText(0, onCount).Find('.'), -1);
    // The list's menu (from the keyboard) checks the current format; "&Auxiliary Unit"
    // switches to SI prefixes.
    UINT floatingState = 0;
    const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
        floatingState = m.GetMenuState(CCalcDlg::ID_FLOATING, MF_BYCOMMAND);
        return static_cast<UINT>(CCalcDlg::ID_AUX_UNIT);
    });
    dlg.OnContextMenu(&dlg, CPoint(-1, -1));
    SetPopupMenuHandler(old);
    EXPECT_TRUE(floatingState & MF_CHECKED);
    EXPECT_EQ(dlg.Model().valueFormat, CCalcModel::kSiPrefix);

    // Double-click on MAXIMUM jumps to the first maximum with mark 2.
    NMITEMACTIVATE nm;
    nm.hdr.idFrom = CCalcDlg::IDC_LIST;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 0;
    nm.iSubItem = ColumnOf(dlg, "MAXIMUM");
    LRESULT r = 0;
    dlg.OnNotify(0, reinterpret_cast<LPARAM>(&nm), &r);
    ASSERT_EQ(scene.State().jumps.size(), 1u);
    EXPECT_EQ(scene.State().jumps[0], 0);
    EXPECT_EQ(scene.State().jumpModes[0], 2);
    nm.iSubItem = average;  // no target
    dlg.OnNotify(0, reinterpret_cast<LPARAM>(&nm), &r);
    EXPECT_EQ(scene.State().jumps.size(), 1u);

    // The Selection slot has no results until its own Calc; All keeps its own.
    ChooseRange(dlg, CCalcDlg::IDC_SELECTION);
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    dlg.ClickButton(CCalcDlg::IDC_CALC);
    ASSERT_EQ(dlg.List().GetItemCount(), 5);
    EXPECT_EQ(dlg.Model().Current().startOffset, 20 - scene.TriggerSample());
    ChooseRange(dlg, CCalcDlg::IDC_ALL);
    EXPECT_EQ(dlg.Model().Current().endOffset, 199 - scene.TriggerSample());

    // Closing and reopening shows the stored results; another file's view shows none.
    dlg.Close();
    EXPECT_FALSE(dlg.IsWindow());
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.List().GetItemCount(), 5);
    scene.SwitchTo("other.dat", Square(50));
    dlg.UpdateFromActiveView();
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, label);
    EXPECT_STREQ(label.GetString(), " No calculation results");
    // Without a view Calc and Set are disabled.
    scene.NoView();
    dlg.UpdateFromActiveView();
    EXPECT_FALSE(dlg.GetDlgItem(CCalcDlg::IDC_CALC)->IsWindowEnabled());
    dlg.Close();
}

TEST(CalcDlg, NoEnabledChannelAndABCursorsInOrder) {
    EnsureApplication();
    CDialogScene scene("none.dat", Square(100));
    ASSERT_TRUE(scene.Ok());
    for (auto& a : scene.State().settings.analog) a.enabled = 0;
    for (auto& l : scene.State().settings.logic) l.enabled = 0;
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ClickButton(CCalcDlg::IDC_CALC);
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    // Without computed values only the columns without the values condition remain.
    EXPECT_EQ(ColumnOf(dlg, "AVERAGE"), -1);
    EXPECT_GT(ColumnOf(dlg, "LEVEL TIME[Sec]"), 0);
    // AB Cursor: A after B is put in order; a hidden B ends at the data end.
    scene.State().cursor[0] = 70;
    scene.State().cursor[1] = 30;
    scene.State().cursorShown[0] = scene.State().cursorShown[1] = true;
    std::int64_t first = 0, last = 0;
    dlg.Model().range = 2;
    dlg.Model().GetCalcRange(*scene.View(), first, last);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(last, 70);
    scene.State().cursorShown[1] = false;
    dlg.Model().GetCalcRange(*scene.View(), first, last);
    EXPECT_EQ(first, 70);
    EXPECT_EQ(last, 99);
    dlg.Close();
}

} // namespace

// --- The whole table against values computed here from the fixtures' own generators ---

namespace {

using Expected = std::array<std::optional<double>, kItemCount>;

// A trapezoid of period 40: 10 samples at `low`, a ramp of 10 steps, 10 at `high`, a ramp
// down. The plateaus are the top and base levels that rise and fall times measure between.
std::int64_t Trapezoid(std::int64_t i, std::int64_t low, std::int64_t high, std::int64_t step) {
    const std::int64_t k = i % 40;
    if (k < 10) return low;
    if (k < 20) return low + (k - 9) * step;
    if (k < 30) return high;
    return high - (k - 29) * step;
}
constexpr int kTableSamples = 400;
constexpr std::int64_t kAnalogLow = -1504, kAnalogHigh = 1504, kAnalogStep = 300;
constexpr std::int64_t kPulseLow = 1600, kPulseHigh = 8000, kPulseStep = 640;
std::int16_t AnalogCode(std::int64_t i) {
    return static_cast<std::int16_t>(Trapezoid(i, kAnalogLow, kAnalogHigh, kAnalogStep));
}
std::uint16_t PulseCount(std::int64_t i) {
    return static_cast<std::uint16_t>(Trapezoid(i + 13, kPulseLow, kPulseHigh, kPulseStep));
}
// Each logic bit has its own pattern; the nibble holds bit 0 in its highest place.
int LogicBit(int b, std::int64_t i) {
    switch (b) {
    case 0: return static_cast<int>((i / 3) % 2);
    case 1: return i % 10 < 2 ? 1 : 0;
    case 2: return static_cast<int>((i / 7 + i / 50) % 2);
    default: return i % 13 < 9 ? 1 : 0;
    }
}
std::uint8_t Nibble(std::int64_t i) {
    int n = 0;
    for (int b = 0; b < 4; ++b) n |= LogicBit(b, i) << (3 - b);
    return static_cast<std::uint8_t>(n);
}

// The first sample of a run of minRun + 1 samples above (mode 0) or below (mode 1) the
// level, searched from `from` to before `to`; -1 when there is none.
std::int64_t RunStart(const std::vector<double>& v, std::int64_t from, std::int64_t to, int mode, double level,
                      std::int64_t minRun) {
    std::int64_t count = 0;
    for (std::int64_t p = from; p < to; ++p) {
        const double x = v[static_cast<std::size_t>(p)];
        if (mode == 0 ? x > level : x < level) {
            if (++count > minRun)
                return p - minRun;
        } else {
            count = 0;
        }
    }
    return -1;
}

struct ChannelCase {
    int kind;
    std::vector<double> v;  // physical values (logic: 0 and 1)
    double level = 0;
    std::uint32_t slope = 0, minRun = 0;
    double lowLevel = 0, highLevel = 0;  // rise and fall levels between base and top
};

Expected Compute(const ChannelCase& c, std::int64_t first, std::int64_t last, double dt, std::int64_t trigger) {
    Expected e;
    auto at = [&](std::int64_t i) { return c.v[static_cast<std::size_t>(i)]; };
    const bool logic = c.kind == kCalcLogic;
    const std::int64_t n = last - first + 1;
    // The level state: a candidate confirmed after minRun further samples in that state.
    int cand = logic ? static_cast<int>(at(first)) : (at(first) >= c.level ? 1 : 0), conf = cand;
    std::int64_t run = 0, high = 0, low = 0, rises = 0, falls = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        const double x = at(i);
        if (logic) {
            run = i > first && x == at(i - 1) ? run + 1 : 0;
            cand = static_cast<int>(x);
        } else if (x == c.level || (x > c.level ? 1 : 0) == cand) {
            ++run;
        } else {
            cand = x > c.level ? 1 : 0;
            run = 0;
        }
        if (run >= static_cast<std::int64_t>(c.minRun)) {
            if (cand != conf) {
                (cand ? rises : falls) += 1;
                high += cand ? run : -run;
                low += cand ? -run : run;
            }
            conf = cand;
            run = 0;
        }
        if (i > first)
            (conf ? high : low) += 1;
    }
    if (c.slope == 1)
        std::swap(rises, falls);
    e[kItemOnCount] = static_cast<double>(rises);
    e[kItemOffCount] = static_cast<double>(falls);
    e[kItemOnTime] = static_cast<double>(high) * dt;
    e[kItemOffTime] = static_cast<double>(low) * dt;
    if (high + low != 0)
        e[kItemOperatingRate] = static_cast<double>(high) * dt * 100.0 / (static_cast<double>(low + high) * dt);
    // Level timing: first seen on the far side, then the crossing, the way back, the next crossing.
    const double level = logic ? 0.5 : c.level;
    const int mode = c.slope == 1 ? 1 : 0, other = 1 - mode;
    const std::int64_t e0 = RunStart(c.v, first, last, other, level, c.minRun);
    const std::int64_t e1 = e0 < 0 ? -1 : RunStart(c.v, e0 + 1, last, mode, level, c.minRun);
    const std::int64_t e2 = e1 < 0 ? -1 : RunStart(c.v, e1 + 1, last, other, level, c.minRun);
    const std::int64_t e3 = e2 < 0 ? -1 : RunStart(c.v, e2 + 1, last, mode, level, c.minRun);
    if (e1 >= 0)
        e[kItemLevelTime] = static_cast<double>(e1 - trigger) * dt;
    if (e2 >= 0)
        e[kItemPulseWidth] = static_cast<double>(e2 - e1) * dt;
    if (e3 >= 0) {
        e[kItemDutyRatio] = static_cast<double>(e2 - e1) / static_cast<double>(e3 - e1) * 100.0;
        if (!logic) {
            e[kItemPeriod] = static_cast<double>(e3 - e1) * dt;
            e[kItemFrequency] = 1.0 / (dt * static_cast<double>(e3 - e1));
        }
    }
    if (logic)
        return e;
    double sum = 0, squares = 0, absolute = 0, plus = 0, minus = 0;
    std::int64_t maxAt = first, minAt = first;
    for (std::int64_t i = first; i <= last; ++i) {
        const double x = at(i);
        sum += x;
        squares += x * x;
        absolute += std::fabs(x);
        (x > 0 ? plus : minus) += x;
        if (x > at(maxAt)) maxAt = i;
        if (x < at(minAt)) minAt = i;
    }
    const double mean = sum / static_cast<double>(n);
    double deviation = 0;
    for (std::int64_t i = first; i <= last; ++i) deviation += (at(i) - mean) * (at(i) - mean);
    e[kItemAverage] = mean;
    e[kItemRms] = std::sqrt(squares / static_cast<double>(n));
    e[kItemPeakToPeak] = at(maxAt) - at(minAt);
    e[kItemMaximum] = at(maxAt);
    e[kItemMaxTime] = static_cast<double>(maxAt - trigger) * dt;
    e[kItemMinimum] = at(minAt);
    e[kItemMinTime] = static_cast<double>(minAt - trigger) * dt;
    e[kItemStdDeviation] = std::sqrt(deviation / static_cast<double>(n));
    e[kItemArea] = dt * absolute;
    e[kItemAreaPlus] = dt * plus;
    e[kItemAreaMinus] = dt * minus;
    e[kItemIntegral] = dt * sum;
    e[kItemSum] = sum;
    // Rise: below the low level, then above it, then above the high level (runs of 11).
    const std::int64_t a = RunStart(c.v, first, last, 1, c.lowLevel, 10);
    const std::int64_t b = a < 0 ? -1 : RunStart(c.v, a + 1, last, 0, c.lowLevel, 10);
    const std::int64_t h = b < 0 ? -1 : RunStart(c.v, b + 1, last, 0, c.highLevel, 10);
    if (h >= 0)
        e[kItemRiseTime] = static_cast<double>(h - b) * dt;
    const std::int64_t fa = RunStart(c.v, first, last, 0, c.highLevel, 10);
    const std::int64_t fb = fa < 0 ? -1 : RunStart(c.v, fa + 1, last, 1, c.highLevel, 10);
    const std::int64_t fc = fb < 0 ? -1 : RunStart(c.v, fb + 1, last, 1, c.lowLevel, 10);
    if (fc >= 0)
        e[kItemFallTime] = static_cast<double>(fc - fb) * dt;
    return e;
}

// The decimals of the floating-point format per item.
int Decimals(int item) {
    switch (item) {
    case kItemMaxTime: case kItemMinTime: case kItemLevelTime: case kItemRiseTime: case kItemFallTime:
    case kItemOnTime: case kItemOffTime: return 9;
    case kItemOperatingRate: return 3;
    default: return 8;
    }
}

bool LogicItem(int item) {
    switch (item) {
    case kItemLevelTime: case kItemPulseWidth: case kItemDutyRatio: case kItemOnCount: case kItemOffCount:
    case kItemOnTime: case kItemOffTime: case kItemOperatingRate: return true;
    default: return false;
    }
}

int ItemColumn(CCalcDlg& dlg, int item) {
    const int c = ColumnOf(dlg, CalcItemCaption(item, false).GetString());
    return c >= 0 ? c : ColumnOf(dlg, CalcItemCaption(item, true).GetString());
}

// Rise and fall levels: d percent of top − base in stored codes inward from each.
void SetRiseFallLevels(ChannelCase& c, const CDialogScene& scene, int ch, std::int64_t base, std::int64_t top,
                       double percent) {
    const std::int64_t d = static_cast<std::int64_t>(percent) * (top - base) / 100;
    c.lowLevel = scene.Physical(c.kind, ch, static_cast<double>(base + d));
    c.highLevel = scene.Physical(c.kind, ch, static_cast<double>(top - d));
}

// Every row and item of the list and of the stored results for the three sections.
void CheckTable(CCalcDlg& dlg, CDialogScene& scene, const std::vector<ChannelCase>& rows) {
    struct Section {
        const char* name;
        std::int64_t first, last;
    };
    const Section sections[] = {{"whole", 0, kTableSamples - 1}, {"middle", 130, 290}, {"one sample", 217, 217}};
    const double dt = scene.SampleInterval();
    const std::int64_t trigger = scene.TriggerSample();
    for (const Section& s : sections) {
        SCOPED_TRACE(s.name);
        scene.State().selStart = s.first;
        scene.State().selEnd = s.last;
        ChooseRange(dlg, s.first == 0 ? CCalcDlg::IDC_ALL : CCalcDlg::IDC_SELECTION);
        dlg.ClickButton(CCalcDlg::IDC_CALC);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CCalcDlg::ID_FLOATING, 0), 0);
        ASSERT_EQ(dlg.List().GetItemCount(), static_cast<int>(rows.size()));
        int logicBit = 0, analog = 0, pulse = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const ChannelCase& c = rows[r];
            const auto& slot = dlg.Model().Current();
            const CalcResult& stored = c.kind == kCalcLogic  ? slot.logic[static_cast<std::size_t>(logicBit++)]
                                       : c.kind == kCalcPulse ? slot.pulse[static_cast<std::size_t>(pulse++)]
                                                              : slot.analog[static_cast<std::size_t>(analog++)];
            const Expected e = Compute(c, s.first, s.last, dt, trigger);
            for (int item = 0; item < kItemCount; ++item) {
                SCOPED_TRACE(testing::Message() << "row " << r << " " << CalcItemCaption(item, false).GetString());
                const int col = ItemColumn(dlg, item);
                ASSERT_GT(col, 0);
                const std::string text = dlg.List().GetItemText(static_cast<int>(r), col).GetString();
                if (c.kind == kCalcLogic && !LogicItem(item)) {
                    EXPECT_EQ(text, "");
                    continue;
                }
                const auto& want = e[static_cast<std::size_t>(item)];
                ASSERT_EQ(stored.has[static_cast<std::size_t>(item)], want.has_value());
                if (!want) {
                    EXPECT_EQ(text, "---");
                    continue;
                }
                const double got = stored.value[static_cast<std::size_t>(item)];
                EXPECT_NEAR(got, *want, 1e-9 * std::max(1.0, std::fabs(*want)));
                if (item == kItemOnCount || item == kItemOffCount) {
                    EXPECT_EQ(text, std::to_string(static_cast<long long>(*want)));
                } else {
                    const double shown = std::strtod(text.c_str(), nullptr);
                    EXPECT_NEAR(shown, *want, 0.51 * std::pow(10.0, -Decimals(item)) + 1e-9 * std::fabs(*want))
                        << text;
                }
            }
        }
    }
}

TEST(CalcDlg, EveryItemOfEveryChannelKindAgainstTheGenerators) {
    EnsureApplication();
    // Analog channel 0 and the four bits of logic channel 0 in a code-1 file.
    std::vector<std::int16_t> codes(kTableSamples);
    std::vector<std::uint8_t> nibbles(kTableSamples);
    for (int i = 0; i < kTableSamples; ++i) {
        codes[static_cast<std::size_t>(i)] = AnalogCode(i);
        nibbles[static_cast<std::size_t>(i)] = Nibble(i);
    }
    CDialogScene scene("table.dat", codes, nibbles);
    ASSERT_TRUE(scene.Ok());
    CalcSettings& set = scene.State().settings;
    std::vector<ChannelCase> rows;
    ChannelCase a{kCalcAnalog, {}};
    for (int i = 0; i < kTableSamples; ++i) a.v.push_back(scene.Physical(kCalcAnalog, 0, AnalogCode(i)));
    a.level = scene.Physical(kCalcAnalog, 0, 100);
    a.minRun = 3;
    SetRiseFallLevels(a, scene, 0, kAnalogLow, kAnalogHigh, 20);
    set.analog[0].level = a.level;
    set.analog[0].minRun = a.minRun;
    set.analog[0].riseFallPercent = 20;
    rows.push_back(a);
    for (int b = 0; b < 4; ++b) {
        ChannelCase l{kCalcLogic, {}};
        for (int i = 0; i < kTableSamples; ++i) l.v.push_back(LogicBit(b, i));
        l.slope = b == 1 ? 1 : 0;
        l.minRun = b == 2 ? 2 : 0;
        set.logic[static_cast<std::size_t>(b)].slope = l.slope;
        set.logic[static_cast<std::size_t>(b)].minRun = l.minRun;
        rows.push_back(l);
    }
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    CheckTable(dlg, scene, rows);
    ChooseRange(dlg, CCalcDlg::IDC_ALL);
    SaveScreenshot(dlg, "analysis-calc-table-analog-logic");
    dlg.Close();
}

TEST(CalcDlg, EveryItemOfAPulseChannelAgainstTheGenerator) {
    EnsureApplication();
    wavefix::Code14Options o;
    o.usedAnalog = "0000";
    o.dataCount = kTableSamples;
    wavefix::Code14Options::Pulse p;
    p.count = PulseCount;
    o.pulses.push_back(p);
    CDialogScene scene("pulse.mem", SceneFile{wavefix::WriteCode14File(o)});
    ASSERT_TRUE(scene.Ok());
    ChannelCase c{kCalcPulse, {}};
    for (int i = 0; i < kTableSamples; ++i) c.v.push_back(scene.Physical(kCalcPulse, 0, PulseCount(i)));
    c.level = scene.Physical(kCalcPulse, 0, 5000);
    c.slope = 1;
    c.minRun = 2;
    SetRiseFallLevels(c, scene, 0, kPulseLow, kPulseHigh, 10);
    CalcChannelSetting& s = scene.State().settings.pulse[0];
    s.level = c.level;
    s.slope = c.slope;
    s.minRun = c.minRun;
    s.riseFallPercent = 10;
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    CheckTable(dlg, scene, {c});
    dlg.Close();
}

} // namespace

namespace {
// While a worker runs, the main window takes no input (the window manager's close is refused
// before it reaches the program) and it is enabled again after the run. The run's box is
// stopped by its Cancel, the end of the view the run is for and the end of the program's run,
// and by nothing else that happens meanwhile.
TEST(AnalysisRun, TheMainWindowIsInertForTheRunThatOnlyCancelTheViewOrTheEndStop) {
    EnsureApplication();
    CDialogScene scene("inert.mem", Square(100));
    ASSERT_TRUE(scene.Ok());
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0));
    AfxSetMainWnd(&main);
    const struct {
        const char* what;
        std::function<void(CWaitProgressDlg&)> happen;
        bool stops;
    } cases[] = {
        {"nothing", [](CWaitProgressDlg&) {}, false},
        {"the window manager's close of the main window",
         [&](CWaitProgressDlg&) {
             QCloseEvent close;
             QCoreApplication::sendEvent(main.GetWidget(), &close);
         },
         false},
        {"the box's Cancel", [](CWaitProgressDlg& wait) { wait.ClickButton(IDCANCEL); }, true},
        {"the end of the program's run", [](CWaitProgressDlg&) { AfxSetEnding(true); }, true},
        // Last: the scene has no view afterwards.
        {"the end of the view", [&](CWaitProgressDlg&) { scene.CloseView(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            analysisui::CInertWindows inert(nullptr);
            EXPECT_FALSE(main.IsWindowEnabled());
            CWaitProgressDlg wait;
            ASSERT_TRUE(wait.Create(nullptr));
            const analysisui::CViewWatch view(scene.View());
            analysisui::CWaitBox box(wait, &view);
            c.happen(wait);
            PumpFor(20);
            EXPECT_EQ(box.CheckCancelButton(), c.stops);
            AfxSetEnding(false);
            wait.Destroy();
            EXPECT_TRUE(main.IsWindow());
            EXPECT_FALSE(main.IsWindowEnabled());
        }
        EXPECT_TRUE(main.IsWindowEnabled());
    }
    AfxSetMainWnd(nullptr);
}

// A window that goes while a run keeps it disabled (the main window deleted as the run of the
// program ends) is not touched at the run's end.
TEST(AnalysisRun, AWindowThatGoesDuringTheRunIsNotTouchedAfterIt) {
    EnsureApplication();
    const FreedMemoryPattern pattern;
    auto main = std::make_unique<Ballasted<CWnd>>();
    ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0));
    AfxSetMainWnd(main.get());
    {
        analysisui::CInertWindows inert(nullptr);
        EXPECT_FALSE(main->IsWindowEnabled());
        main.reset();
        PumpFor(10);
    }
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}
} // namespace

// Every result shows whole in each value format, also after an earlier session wrote the
// widths its columns had before any result existed (titles only).
TEST(CalcDlg, ResultColumnsShowEveryResultWholeInEachFormat) {
    EnsureApplication();
    const std::pair<const char*, UINT> formats[] = {{"exponential", CCalcDlg::ID_EXPONENTIAL},
                                                    {"floating point", CCalcDlg::ID_FLOATING},
                                                    {"SI prefix", CCalcDlg::ID_AUX_UNIT}};
    for (const auto& [name, format] : formats) {
        WriteProfileString("CalcDlg", "ColWidth", "");
        CDialogScene scene("calcwidths.dat", Square(200));
        ASSERT_TRUE(scene.Ok());
        {
            CCalcDlg earlier;
            ASSERT_TRUE(earlier.Create(nullptr));
            earlier.Close();
        }
        CCalcDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(format, 0), 0);
        dlg.ClickButton(CCalcDlg::IDC_CALC);
        ASSERT_EQ(dlg.List().GetItemCount(), 5) << name;
        ExpectCellsShownWhole(dlg.List(), 1, name);
        dlg.Close();
    }
}

// The range label at the dialog's default size shows the whole range of a long recording
// (a cut "... to 1min3" read as another range); a text too long for the label is shortened
// with an ellipsis, never cut.
TEST(CalcDlg, TheRangeLabelShowsTheWholeRangeAtTheDefaultSize) {
    EnsureApplication();
    WriteProfileString("CalcDlg", "Placement", "");
    CDialogScene scene("DEMO.MEM", Square(1000000));
    ASSERT_TRUE(scene.Ok());
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ClickButton(CCalcDlg::IDC_CALC);
    PumpFor(20);
    CString text;
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, text);
    ASSERT_NE(std::string(text.GetString()).find("(999999)"), std::string::npos) << text.GetString();
    auto* label = qobject_cast<QLabel*>(dlg.GetDlgItem(CCalcDlg::IDC_LABEL)->GetWidget());
    ASSERT_NE(label, nullptr);
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
    EXPECT_LE(needed, label->contentsRect().width()) << text.GetString();
    SaveScreenshot(dlg, "analysis-calc-range-label");
    dlg.Close();
}
