// Writes the seed corpus of the calculation-settings fuzzer into the folder given as the
// argument: settings files as the program saves them (its own writer), one of each kind a
// user makes in the settings dialog: the defaults, every item off, every item on with
// levels, slopes, filters and rise/fall percentages set per channel, channels left out of
// the calculation, and the items of a paired-sample file.
#include <string>

#include "analysis/CalcSetModel.h"
#include "analysis/CalcSettingsFile.h"
#include "analysis/ChannelReader.h"
#include "analysis/FilterTable.h"

namespace {
bool Save(const std::string& dir, const char* name, const CalcSettings& s) {
    return calcsetfile::SaveSettingsFile((dir + "/" + name).c_str(), s);
}

// The dialog's edit of one analog or pulse row: slope, filter choice (at 100 samples a
// division), level text and rise/fall text.
void Edit(CalcSettings& s, int kind, int ch, int slope, int filter, const char* level,
          const char* riseFall) {
    CCalcSetModel::Edited e;
    e.slope = slope;
    e.filterIndex = filter;
    e.levelText = level;
    e.riseFallText = riseFall;
    CCalcSetModel::StoreChannel(s, {kind, ch, CString()}, e, nullptr);
    std::uint32_t& minRun = kind == kCalcPulse ? s.pulse[static_cast<std::size_t>(ch)].minRun
                                               : s.analog[static_cast<std::size_t>(ch)].minRun;
    minRun = analysis::FilterSamples(filter, 100.0);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string dir = argv[1];
    bool ok = Save(dir, "defaults", MakeDefaultCalcSettings());

    CalcSettings off = MakeDefaultCalcSettings();
    std::vector<bool> checks = CCalcSetModel::ItemChecks(off, false);
    CCalcSetModel::SetItemChecks(checks, false);
    CCalcSetModel::GatherItemChecks(off, checks);
    ok = Save(dir, "items-off", off) && ok;

    CalcSettings edited = MakeDefaultCalcSettings();
    const char* const levels[] = {"0", "1.5", "-2.25", "1e-3", "12000", "-0.000001"};
    for (int ch = 0; ch < 48; ++ch)
        Edit(edited, kCalcAnalog, ch, ch % 2, ch % analysis::kFilterChoices, levels[ch % 6],
             std::to_string(5 + ch % 26).c_str());
    for (int ch = 0; ch < kCalcPulseCount; ++ch)
        Edit(edited, kCalcPulse, ch, 1, (ch + 3) % analysis::kFilterChoices, levels[(ch + 1) % 6],
             "20");
    for (int b = 0; b < 64; ++b) {
        CalcLogicSetting& l = edited.logic[static_cast<std::size_t>(b)];
        l.slope = static_cast<std::uint32_t>(b % 2);
        l.minRun = analysis::FilterSamples(b % analysis::kFilterChoices, 100.0);
    }
    ok = Save(dir, "edited", edited) && ok;

    CalcSettings some = edited;
    for (int ch = 0; ch < kCalcAnalogCount; ch += 3)
        some.analog[static_cast<std::size_t>(ch)].enabled = 0;
    for (int ch = 0; ch < kCalcPulseCount; ch += 2)
        some.pulse[static_cast<std::size_t>(ch)].enabled = 0;
    for (int b = 1; b < kCalcLogicCount; b += 2)
        some.logic[static_cast<std::size_t>(b)].enabled = 0;
    ok = Save(dir, "channels-left-out", some) && ok;

    CalcSettings paired = MakeDefaultCalcSettings();
    std::vector<bool> nine = CCalcSetModel::ItemChecks(paired, true);
    for (std::size_t r = 0; r < nine.size(); r += 2)
        nine[r] = false;
    CCalcSetModel::GatherItemChecks(paired, nine);
    ok = Save(dir, "paired-items", paired) && ok;
    return ok ? 0 : 1;
}
