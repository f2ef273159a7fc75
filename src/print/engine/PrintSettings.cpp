/*
 * Loads and saves the detail print settings, the logging print values and the cursor value format
 * through the application profile. One visitor interface walks every key, and VisitHead,
 * VisitBody, VisitFamilies and VisitLogging are each run once with a Loader or with a Saver, so
 * both passes share key names, order and defaults. The Loader applies defaults and range checks on
 * the way in, and the Saver writes the values unchanged. The three "CsrDlg" values are read
 * directly outside the visitors and are never saved.
 */
#include "print/engine/PrintSettings.h"

#include <cstdio>

#include "common/FontColorFunctions.h"
#include "common/ProfileValues.h"
#include "platform/base/Profile.h"

namespace {

// Every visitor key lives in this section, the logging keys included.
constexpr const char* kSection = "Print";
// Only LoadPrintSettings reads this section; nothing here writes it.
constexpr const char* kCursorSection = "CsrDlg";

// One pass over the keys in their stored order; the load and the save are two visitors, so
// the order and the defaults cannot drift apart.
struct KeyVisitor {
    virtual ~KeyVisitor() = default;
    virtual void Int(const char* key, int& v, int def) = 0;
    // An integer kept only inside [lo, hi]; anything else takes the default.
    virtual void Ranged(const char* key, int& v, int def, int lo, int hi) = 0;
    virtual void Bool(const char* key, int& v, int def) = 0;
    virtual void Text(const char* key, CString& v) = 0;
    virtual void Colour(const char* key, COLORREF& v, COLORREF def) = 0;
    virtual void Rect(const char* key, RECT& v, RECT def) = 0;
    virtual void Font(const char* key, LOGFONT& v, int height) = 0;
};

// Sizes are divided by and pen widths index tables: out-of-range values take the default.
constexpr int kMaxPenIndex = 4;
// Font sizes are checked against [1, kMaxFontSize] and pen widths against [0, kMaxPenIndex]; for
// example, a stored pen width of 7 loads as 0.
constexpr int kMaxFontSize = 10000;

// The order of the calls below is the stored key order, and the Saver repeats it exactly.
void VisitHead(KeyVisitor& v, PrintSettings& s) {
    v.Int("PrtSection", s.PrtSection, 0);
    v.Int("PrtRange", s.PrtRange, 0);
    v.Int("PrtTemplate", s.PrtTemplate, 0);
    v.Int("PrtTemplateXY", s.PrtTemplateXY, 9);
    v.Bool("Portrait", s.Portrait, 1);
    v.Bool("UseTemplateFile", s.UseTemplateFile, 0);
    v.Text("TemplateFilePath", s.TemplateFilePath);
    v.Int("ColorMode", s.ColorMode, 0);
    v.Bool("Fit1Page", s.Fit1Page, 0);
    v.Bool("MultiplesOf5Div", s.MultiplesOf5Div, 0);
    v.Bool("1cmGrid", s.OneCmGrid, 0);
    v.Rect("Margin", s.Margin, RECT{20, 20, 20, 20});
    v.Int("PrtHeader", s.PrtHeader, 2);
    v.Font("HeaderLogFont", s.HeaderLogFont, -13);
    v.Ranged("HeaderFontSize", s.HeaderFontSize, 100, 1, kMaxFontSize);
    v.Colour("HeaderFont", s.HeaderFont, 0);
    v.Text("PrtHeaderFormat", s.PrtHeaderFormat);
    v.Bool("FixedWidthColor", s.FixedWidthColor, 0);
    v.Bool("FixedWidthColorXY", s.FixedWidthColorXY, 0);
}

void VisitBody(KeyVisitor& v, PrintSettings& s) {
    v.Int("GridFlag", s.GridFlag, 545);
    v.Int("GridFlagXY", s.GridFlagXY, 545);
    v.Int("GridFlagFrame", s.GridFlagFrame, 1);
    v.Int("GridFlagVLine", s.GridFlagVLine, 32);
    v.Int("GridFlagHLine", s.GridFlagHLine, 512);
    v.Colour("GridBack", s.GridBack, 0xFFFFFF);
    v.Ranged("GridFrameWidth", s.GridFrameWidth, 0, 0, kMaxPenIndex);
    v.Colour("GridFrame", s.GridFrame, 0);
    v.Ranged("GridLineWidth", s.GridLineWidth, 0, 0, kMaxPenIndex);
    v.Colour("GridLine", s.GridLine, 0);
    v.Colour("GridDot", s.GridDot, 0);
    v.Int("GaugeAddition", s.GaugeAddition, 1);
    v.Bool("GaugeOn", s.GaugeOn, 1);
    v.Bool("GaugeObeyWaveColor", s.GaugeObeyWaveColor, 1);
    v.Ranged("MaxVGaugeCount", s.MaxVGaugeCount, 2, 1, 16);
    v.Ranged("MaxXYGaugeCount", s.MaxXYGaugeCount, 2, 1, 6);
    v.Bool("ZeroPosComment", s.ZeroPosComment, 0);
    v.Bool("ZeroPosLine", s.ZeroPosLine, 0);
    v.Int("ZeroPosMargin", s.ZeroPosMargin, 200);
    v.Font("ZeroPosLogFont", s.ZeroPosLogFont, -11);
    v.Ranged("ZeroPosFontSize", s.ZeroPosFontSize, 80, 1, kMaxFontSize);
    v.Colour("ZeroPosFont", s.ZeroPosFont, 0);
    v.Bool("AddTipGauge", s.AddTipGauge, 0);
    v.Int("VGaugeFlag", s.VGaugeFlag, 0x21221);
    v.Int("TGaugeFlag", s.TGaugeFlag, 0x1100148);
    v.Int("XGaugeFlag", s.XGaugeFlag, 0x21228);
    v.Int("YGaugeFlag", s.YGaugeFlag, 0x21221);
    v.Ranged("GaugePenWidth", s.GaugePenWidth, 0, 0, kMaxPenIndex);
    v.Colour("GaugePen", s.GaugePen, 0);
    v.Font("GaugeLogFont", s.GaugeLogFont, -8);
    v.Font("TGaugeLogFont", s.TGaugeLogFont, -8);
    v.Ranged("GaugeFontSize", s.GaugeFontSize, 60, 1, kMaxFontSize);
    v.Ranged("TGaugeFontSize", s.TGaugeFontSize, 60, 1, kMaxFontSize);
    v.Int("VGaugeFontDirection", s.VGaugeFontDirection, 3);
    v.Int("TGaugeFontDirection", s.TGaugeFontDirection, 0);
    v.Int("XGaugeFontDirection", s.XGaugeFontDirection, 0);
    v.Int("YGaugeFontDirection", s.YGaugeFontDirection, 0);
    v.Colour("GaugeFont", s.GaugeFont, 0);
    v.Colour("TGaugeFont", s.TGaugeFont, 0);
    v.Int("AnalogChMarker", s.AnalogChMarker, 1);
    v.Int("LogicChMarker", s.LogicChMarker, 1);
    v.Font("ChMarkerLogFont", s.ChMarkerLogFont, -8);
    v.Ranged("ChMarkerFontSize", s.ChMarkerFontSize, 60, 1, kMaxFontSize);
    v.Bool("ChInfo", s.ChInfo, 1);
    v.Font("ChInfoLogFont", s.ChInfoLogFont, -11);
    v.Ranged("ChInfoFontSize", s.ChInfoFontSize, 80, 1, kMaxFontSize);
    v.Colour("ChInfoFont", s.ChInfoFont, 0);
    v.Font("CsrValueLogFont", s.CsrValueLogFont, -8);
    v.Ranged("CsrValueFontSize", s.CsrValueFontSize, 60, 1, kMaxFontSize);
}

// Builds each key as the family name followed by the element index, for example "Wave0" to
// "Wave287" for the 288 analog colours, and hands each key with its element to the callback. The
// 64-byte buffer holds the longest name, "LogicWavePenWidth", plus three digits.
template <typename T, typename F>
void VisitFamily(const char* name, T* values, int count, F each) {
    char key[64];
    for (int n = 0; n < count; ++n) {
        std::snprintf(key, sizeof key, "%s%d", name, n);
        each(key, values[n]);
    }
}

void VisitFamilies(KeyVisitor& v, PrintSettings& s) {
    // Every colour in a family defaults to 0, and every pen width is range-checked because it
    // indexes a table.
    auto colour = [&](const char* key, COLORREF& c) { v.Colour(key, c, 0); };
    auto pen = [&](const char* key, int& w) { v.Ranged(key, w, 0, 0, kMaxPenIndex); };
    VisitFamily("Wave", s.Wave, kPrintAnalogColours, colour);
    VisitFamily("PulseWave", s.PulseWave, kPrintPulseColours, colour);
    VisitFamily("LogicWave", s.LogicWave, kPrintLogicColours, colour);
    VisitFamily("XYWave", s.XYWave, kPrintXyColours, colour);
    VisitFamily("WavePenWidth", s.WavePenWidth, kPrintAnalogColours, pen);
    VisitFamily("PulsePenWidth", s.PulsePenWidth, kPrintPulseColours, pen);
    VisitFamily("LogicWavePenWidth", s.LogicWavePenWidth, kPrintLogicColours, pen);
    VisitFamily("XYWavePenWidth", s.XYWavePenWidth, kPrintXyColours, pen);
    // XYLine defaults to 1, which matches the value the constructor sets.
    VisitFamily("XYLine", s.XYLine, kPrintXyColours, [&](const char* key, int& t) { v.Int(key, t, 1); });
}

void VisitLogging(KeyVisitor& v, LoggingPrintSettings& l) {
    v.Bool("LoggingPortrait", l.LoggingPortrait, 1);
    v.Font("LoggingLogFont", l.LoggingLogFont, -8);
    v.Ranged("LoggingFontSize", l.LoggingFontSize, 60, 1, kMaxFontSize);
    v.Rect("LoggingMargin", l.LoggingMargin, RECT{20, 20, 20, 20});
}

struct Loader : KeyVisitor {
    void Int(const char* key, int& v, int def) override { v = static_cast<int>(GetProfileInt(kSection, key, def)); }
    void Ranged(const char* key, int& v, int def, int lo, int hi) override {
        // Reads through Int and then replaces an out-of-range value with the default; for example,
        // MaxXYGaugeCount stored as 9 against the range 1..6 loads as 2.
        Int(key, v, def);
        if (v < lo || v > hi)
            v = def;
    }
    // Any nonzero stored value loads as 1.
    void Bool(const char* key, int& v, int def) override { v = GetProfileInt(kSection, key, def) != 0 ? 1 : 0; }
    void Text(const char* key, CString& v) override { v = GetProfileString(kSection, key, ""); }
    void Colour(const char* key, COLORREF& v, COLORREF def) override { v = ReadProfileColor(kSection, key, def); }
    void Rect(const char* key, RECT& v, RECT def) override {
        RECT r{};
        // The read value in r is used only when ReadProfileRect reports success; otherwise the
        // default stands.
        v = ReadProfileRect(kSection, key, r) ? r : def;
    }
    void Font(const char* key, LOGFONT& v, int height) override {
        // The default is set first, so it stays wherever ReadProfileLogFont does not overwrite it.
        v = DefaultPrintFont(height);
        ReadProfileLogFont(kSection, key, v);
    }
};

struct Saver : KeyVisitor {
    // Defaults and ranges are ignored when saving, so an out-of-range value held in memory is
    // written as is and only corrected on the next load.
    void Int(const char* key, int& v, int) override { WriteProfileInt(kSection, key, v); }
    void Ranged(const char* key, int& v, int, int, int) override { WriteProfileInt(kSection, key, v); }
    // Any nonzero value is written as 1.
    void Bool(const char* key, int& v, int) override { WriteProfileInt(kSection, key, v ? 1 : 0); }
    void Text(const char* key, CString& v) override { WriteProfileString(kSection, key, v); }
    void Colour(const char* key, COLORREF& v, COLORREF) override { WriteProfileColor(kSection, key, v); }
    void Rect(const char* key, RECT& v, RECT) override { WriteProfileRect(kSection, key, v); }
    void Font(const char* key, LOGFONT& v, int) override { WriteProfileLogFont(kSection, key, v); }
};

} // namespace

LOGFONT DefaultPrintFont(int height) {
    LOGFONT lf;
    InitLogFont(&lf, height, 400);
    return lf;
}

// The fonts are built with the same heights as the load defaults of their font keys.
PrintSettings::PrintSettings()
    : HeaderLogFont(DefaultPrintFont(-13)), ZeroPosLogFont(DefaultPrintFont(-11)), GaugeLogFont(DefaultPrintFont(-8)),
      TGaugeLogFont(DefaultPrintFont(-8)), ChMarkerLogFont(DefaultPrintFont(-8)), ChInfoLogFont(DefaultPrintFont(-11)),
      CsrValueLogFont(DefaultPrintFont(-8)) {
    // The header zero-initialises XYLine, so each entry is set to 1 here to match its load
    // default.
    for (int& t : XYLine)
        t = 1;
}

LoggingPrintSettings::LoggingPrintSettings() : LoggingLogFont(DefaultPrintFont(-8)) {}

void LoadPrintSettings(PrintSettings& s, LoggingPrintSettings& logging, CsrValueFormat& cursor) {
    Loader v;
    VisitHead(v, s);
    VisitBody(v, s);
    // PulseChMarker has no key of its own, so it must be copied after VisitBody has read
    // AnalogChMarker and before anything uses it.
    s.PulseChMarker = s.AnalogChMarker;
    VisitFamilies(v, s);
    // MarkerValue is read outside the visit functions, after the families; SavePrintSettings
    // writes it at the same point, so the two orders stay the same.
    v.Int("MarkerValue", s.MarkerValue, 1);
    // These values bypass the Loader and come from the cursor section with no range check, so any
    // stored integer is accepted.
    cursor.ValFormat = static_cast<int>(GetProfileInt(kCursorSection, "ValFormat", 0));
    cursor.RecState = static_cast<int>(GetProfileInt(kCursorSection, "RecState", 0));
    cursor.ShowUnit = GetProfileInt(kCursorSection, "ShowUnit", 0) != 0 ? 1 : 0;
    // The logging keys come last, still in section "Print".
    VisitLogging(v, logging);
}

void SavePrintSettings(const PrintSettings& settings, const LoggingPrintSettings& logging) {
    // The visitors take references; saving reads through a copy it may touch.
    PrintSettings s = settings;
    // The logging values are copied for the same reason: the visitors need non-const references.
    LoggingPrintSettings l = logging;
    Saver v;
    VisitHead(v, s);
    VisitBody(v, s);
    VisitFamilies(v, s);
    // Written between the families and the logging keys, matching its place in LoadPrintSettings.
    v.Int("MarkerValue", s.MarkerValue, 1);
    VisitLogging(v, l);
}
