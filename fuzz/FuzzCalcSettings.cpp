// Feeds arbitrary bytes as a calculation-settings file: the parse must never read past
// the input, and it either refuses the input (leaving the record as it was) or fills
// exactly the blocks of the version the input names. A file that loads then goes where a
// loaded file's values go: the settings dialog shows every channel row and the item
// checks, and the calculation runs on a small recording with each channel's level, slope,
// filter and rise/fall percentage, its results turned into cell texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzScratch.h"
#include "analysis/CalcModel.h"
#include "analysis/CalcSetModel.h"
#include "analysis/CalcSettingsFile.h"
#include "analysis/CalcThread.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"

namespace {
// A code-1 recording of two analog channels (a ramp) and two logic channels, opened once.
const CLmtrDoc* Recording() {
    static std::unique_ptr<CLmtrDoc> doc = [] {
        InstallQuietDocumentHost();
        wavefix::Code1Options o;
        o.dataCount = 300;
        o.usedLogic = "1100";
        const wavefix::Bytes bytes = wavefix::WriteCode1File(o);
        static FuzzScratchFile file("calc_settings", ".MEM", bytes.data(), bytes.size());
        auto d = std::make_unique<CLmtrDoc>();
        if (!file.ok() || !d->OnOpenDocument(file.path().c_str()))
            std::abort(); // the fixture itself must open
        return d;
    }();
    return doc.get();
}

void Calculate(const CLmtrDoc* doc, const CalcSettings& s, int kind, int ch, CCalcModel& model) {
    CCalcThread t;
    t.m_pDoc = doc;
    CCalcModel::Slot& slot = model.Current();
    const bool logic = kind == kCalcLogic;
    const auto at = static_cast<std::size_t>(ch);
    const std::uint32_t slope =
        CCalcModel::SetUpThread(t, s, kind, ch, 0, doc->GetHead(0).m_nSampleCount - 1,
                                logic ? nullptr : &s.analog[at], logic ? &s.logic[at] : nullptr);
    CalcResult* r = logic ? &slot.logic[at] : &slot.analog[at];
    t.Calculate();
    CCalcModel::StoreResults(t, kind, s, slope, doc->GetHead(0).GetSampleInterval(), 0, 1, *r);
    const CalcRow row{kind, ch, CString()};
    for (int f : {CCalcModel::kExponential, CCalcModel::kFloating, CCalcModel::kSiPrefix}) {
        model.valueFormat = f;
        for (int item = 0; item < kItemCount; ++item)
            model.CellText(row, item);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compared as file images: levels may be NaN, which no == would match.
    const CalcSettings defaults = MakeDefaultCalcSettings();
    const auto before = calcsetfile::EncodeFile(defaults);
    CalcSettings s = defaults;
    const bool ok = calcsetfile::ParseSettingsImage(data, size, s);
    const auto image = calcsetfile::EncodeFile(s);
    if (!ok && image != before)
        std::abort();  // a refused file changed the record
    if (!ok)
        return 0;
    // What was read is written back the same way.
    CalcSettings again = defaults;
    if (!calcsetfile::ParseSettingsImage(image.data(), image.size(), again) ||
        calcsetfile::EncodeFile(again) != image)
        std::abort();

    // The dialog: item checks of both row sets, and every channel row shown, which keeps
    // each rise/fall percentage within 5 to 30.
    CalcSettings shown = s;
    for (bool paired : {false, true})
        CCalcSetModel::ItemChecks(shown, paired);
    for (int ch = 0; ch < kCalcAnalogCount; ++ch) {
        const auto v = CCalcSetModel::ShowChannel(shown, {kCalcAnalog, ch, CString()}, nullptr);
        if (v.riseFall < 5 || v.riseFall > 30)
            std::abort();
    }
    for (int ch = 0; ch < kCalcPulseCount; ++ch)
        CCalcSetModel::ShowChannel(shown, {kCalcPulse, ch, CString()}, nullptr);
    for (int b = 0; b < kCalcLogicCount; ++b)
        CCalcSetModel::ShowChannel(shown, {kCalcLogic, b, CString()}, nullptr);

    // The calculation of the recording's channels with the loaded values.
    const CLmtrDoc* doc = Recording();
    CCalcModel model;
    for (int ch : {0, 2})
        if (s.analog[static_cast<std::size_t>(ch)].enabled)
            Calculate(doc, s, kCalcAnalog, ch, model);
    for (int b = 0; b < 8; ++b)
        if (s.logic[static_cast<std::size_t>(b)].enabled)
            Calculate(doc, s, kCalcLogic, b, model);
    return 0;
}
