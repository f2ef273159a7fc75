#pragma once
// PrintSettings: every value of profile section "Print" that shapes a detail print, copied
// whole between the print engine and its dialogs; LoggingPrintSettings: the four values of
// the logging print, kept beside it in the engine and not copied with it; CsrValueFormat:
// the three presentation values of printed cursor values, read from "CsrDlg" and never
// written here. The key names live in PrintSettings.cpp in load order; a key added here is
// added to that table too. User-interface thread.
#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"
#include "platform/base/LogFont.h"

inline constexpr int kPrintAnalogColours = 288;
inline constexpr int kPrintPulseColours = 2;
inline constexpr int kPrintLogicColours = 512;
inline constexpr int kPrintXyColours = 16;

struct PrintSettings {
    int PrtSection = 0;
    int PrtRange = 0;
    int PrtTemplate = 0;
    int PrtTemplateXY = 9;
    int Portrait = 1;
    int UseTemplateFile = 0;
    CString TemplateFilePath;
    int ColorMode = 0;
    int Fit1Page = 0;
    int MultiplesOf5Div = 0;
    int OneCmGrid = 0;  // "1cmGrid"
    RECT Margin{20, 20, 20, 20};
    int PrtHeader = 2;
    LOGFONT HeaderLogFont{};
    int HeaderFontSize = 100;
    COLORREF HeaderFont = 0;
    CString PrtHeaderFormat;
    int FixedWidthColor = 0;
    int FixedWidthColorXY = 0;
    COLORREF Wave[kPrintAnalogColours] = {};
    COLORREF PulseWave[kPrintPulseColours] = {};
    COLORREF LogicWave[kPrintLogicColours] = {};
    COLORREF XYWave[kPrintXyColours] = {};
    int WavePenWidth[kPrintAnalogColours] = {};
    int PulsePenWidth[kPrintPulseColours] = {};
    int LogicWavePenWidth[kPrintLogicColours] = {};
    int XYWavePenWidth[kPrintXyColours] = {};
    int XYLine[kPrintXyColours] = {};
    int GridFlag = 545;
    int GridFlagXY = 545;
    int GridFlagFrame = 1;
    int GridFlagVLine = 32;
    int GridFlagHLine = 512;
    COLORREF GridBack = 0xFFFFFF;
    int GridFrameWidth = 0;
    COLORREF GridFrame = 0;
    int GridLineWidth = 0;
    COLORREF GridLine = 0;
    COLORREF GridDot = 0;
    int GaugeAddition = 1;
    int GaugeOn = 1;
    int GaugeObeyWaveColor = 1;
    int MaxVGaugeCount = 2;
    int MaxXYGaugeCount = 2;
    int ZeroPosComment = 0;
    int ZeroPosLine = 0;
    int ZeroPosMargin = 200;
    LOGFONT ZeroPosLogFont{};
    int ZeroPosFontSize = 80;
    COLORREF ZeroPosFont = 0;
    int AddTipGauge = 0;
    int VGaugeFlag = 0x21221;
    int TGaugeFlag = 0x1100148;
    int XGaugeFlag = 0x21228;
    int YGaugeFlag = 0x21221;
    int GaugePenWidth = 0;
    COLORREF GaugePen = 0;
    LOGFONT GaugeLogFont{};
    LOGFONT TGaugeLogFont{};
    int GaugeFontSize = 60;
    int TGaugeFontSize = 60;
    int VGaugeFontDirection = 3;
    int TGaugeFontDirection = 0;
    int XGaugeFontDirection = 0;
    int YGaugeFontDirection = 0;
    COLORREF GaugeFont = 0;
    COLORREF TGaugeFont = 0;
    int AnalogChMarker = 1;
    int PulseChMarker = 1;  // no key of its own: follows "AnalogChMarker" on load
    int LogicChMarker = 1;
    LOGFONT ChMarkerLogFont{};
    int ChMarkerFontSize = 60;
    int ChInfo = 1;
    LOGFONT ChInfoLogFont{};
    int ChInfoFontSize = 80;
    COLORREF ChInfoFont = 0;
    int MarkerValue = 1;
    LOGFONT CsrValueLogFont{};
    int CsrValueFontSize = 60;

    PrintSettings();  // every default, the fonts built as the profile's missing-key default
};

struct LoggingPrintSettings {
    int LoggingPortrait = 1;
    LOGFONT LoggingLogFont{};
    int LoggingFontSize = 60;
    RECT LoggingMargin{20, 20, 20, 20};
    LoggingPrintSettings();
};

struct CsrValueFormat {
    int ValFormat = 0;
    int RecState = 0;
    int ShowUnit = 0;
};

// Reads every key of section "Print" (and the three "CsrDlg" keys) in the stored order.
// Values that would divide by zero or index past a table take their default.
void LoadPrintSettings(PrintSettings& settings, LoggingPrintSettings& logging, CsrValueFormat& cursor);
// Writes the same keys in the same order, without the pulse marker and the "CsrDlg" keys.
void SavePrintSettings(const PrintSettings& settings, const LoggingPrintSettings& logging);
// The default font of a font key: InitLogFont with the height and weight 400.
LOGFONT DefaultPrintFont(int height);
