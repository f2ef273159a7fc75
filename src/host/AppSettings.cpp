/*
 * Reads and writes the application's settings between the profile and the members of CAppSettings.
 * Each entry of one key table names a profile section, a key and a pointer to an int, bool or
 * CString member. Load and Save walk that same table, and std::visit picks the profile call that
 * matches the member's type. The sixteen custom colours and the print margin are stored in other
 * forms, so each direction handles them by hand after the table.
 */
#include "host/AppSettings.h"

#include <variant>

#include "common/ProfileValues.h"
#include "platform/base/Profile.h"

namespace {

using Field = std::variant<int CAppSettings::*, bool CAppSettings::*, CString CAppSettings::*>;

// One profile entry. The same key name may appear in two sections and still be two entries, as
// "ProjectFileFolder" is under "Load" and "Save", each with its own member.
struct Key {
    const char* section;
    const char* key;
    Field field;
    // Set only for "CmdShow" and "HackMode": Load reads them, but Save skips them, so the profile
    // keeps whatever value is stored there.
    bool readOnly = false;
};

// The keys in the order the start reads them; "CustomColor" and "Margin" follow the table.
const Key kKeys[] = {
    {"Main", "CmdShow", &CAppSettings::nCmdShow, true},
    {"Save", "FileExistAction", &CAppSettings::nFileExistAction},
    {"Save", "CsvSaveThinOut", &CAppSettings::nCsvSaveThinOut},
    {"Save", "CsvSaveThinOutMethod", &CAppSettings::nCsvSaveThinOutMethod},
    {"Save", "CsvSaveFilterIndex", &CAppSettings::nCsvSaveFilterIndex},
    {"Save", "CsvSaveFolder", &CAppSettings::strCsvSaveFolder},
    {"Save", "CsvSaveFormat", &CAppSettings::nCsvSaveFormat},
    {"Save", "CsvSaveTimeNotation", &CAppSettings::nCsvSaveTimeNotation},
    {"Save", "CsvExecute", &CAppSettings::nCsvExecute},
    {"Main", "LogicWaveNotation", &CAppSettings::nLogicWaveNotation},
    {"Main", "WaveToolTipFilter", &CAppSettings::nWaveToolTipFilter},
    {"Main", "ColorType", &CAppSettings::nColorType},
    {"Main", "PrintCenter", &CAppSettings::bPrintCenter},
    {"Main", "CaptureDevice", &CAppSettings::nCaptureDevice},
    {"Main", "CaptureMethod", &CAppSettings::nCaptureMethod},
    {"Main", "CaptureMetaColor", &CAppSettings::nCaptureMetaColor},
    {"Save", "MetaSaveFolder", &CAppSettings::strMetaSaveFolder},
    {"Save", "MetaSaveFilterIndex", &CAppSettings::nMetaSaveFilterIndex},
    {"Save", "BitmapSaveFolder", &CAppSettings::strBitmapSaveFolder},
    {"Save", "BitmapSaveFilterIndex", &CAppSettings::nBitmapSaveFilterIndex},
    {"Save", "WaveTmplFolder", &CAppSettings::strWaveTmplFolder},
    {"Save", "WaveTmplFilterIndex", &CAppSettings::nWaveTmplFilterIndex},
    {"Main", "FrameType", &CAppSettings::nFrameType},
    {"Main", "FramePriorityWave", &CAppSettings::bFramePriorityWave},
    {"Load", "WaveSettingFilterIndex", &CAppSettings::nWaveSettingFilterIndex},
    {"Load", "WaveSettingFolder", &CAppSettings::strWaveSettingFolder},
    {"Save", "ProjectFileFilterIndex", &CAppSettings::nProjectFileFilterIndex},
    {"Load", "ProjectFileFolder", &CAppSettings::strProjectLoadFolder},
    {"Save", "ProjectFileFolder", &CAppSettings::strProjectSaveFolder},
    {"Load", "WaveComposeAppend", &CAppSettings::nWaveComposeAppend},
    {"Main", "SlideMode", &CAppSettings::nSlideMode},
    {"Main", "SlideSortKind", &CAppSettings::nSlideSortKind},
    {"Main", "SlideSortDir", &CAppSettings::nSlideSortDir},
    {"Main", "SlideMenuNum", &CAppSettings::nSlideMenuNum},
    {"Load", "AutoLoadWaveTemplateFile", &CAppSettings::bAutoLoadWaveTemplateFile},
    {"Load", "WaveTemplateFile", &CAppSettings::strWaveTemplateFile},
    {"Load", "WaveLoadFilterIndex", &CAppSettings::nWaveLoadFilterIndex},
    {"Load", "WaveLoadFolder", &CAppSettings::strWaveLoadFolder},
    {"Main", "AutoLoadSetting", &CAppSettings::bAutoLoadSetting},
    {"Main", "AutoSaveSetting", &CAppSettings::bAutoSaveSetting},
    {"Main", "AutoLoadCalcSetting", &CAppSettings::bAutoLoadCalcSetting},
    {"Main", "AutoLoadCalcFile", &CAppSettings::strAutoLoadCalcFile},
    {"Main", "RestoreWaveGageSetting", &CAppSettings::bRestoreWaveGageSetting},
    {"Main", "ForceShowCsrOnLoad", &CAppSettings::bForceShowCsrOnLoad},
    {"Main", "WaveDispWideSize", &CAppSettings::bWaveDispWideSize},
    {"Main", "WaveSaveWithVariable", &CAppSettings::bWaveSaveWithVariable},
    {"Main", "HackMode", &CAppSettings::bHackMode, true},
    {"Main", "ScrollSyncMode", &CAppSettings::bScrollSyncMode},
};

constexpr const char* kCustomColorKey = "CustomColor";
constexpr const char* kMarginKey = "Margin";

} // namespace

// The custom colours start as white (0xFFFFFF), the same value Load uses for any entry the profile
// lacks.
CAppSettings::CAppSettings() {
    for (COLORREF& c : customColors)
        c = 0xFFFFFF;
}

void CAppSettings::Load() {
    for (const Key& k : kKeys) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                // The member's current value is passed as the default, so a key absent from the
                // profile leaves the member as it was, which is its initialiser on the first Load.
                if constexpr (std::is_same_v<T, int>)
                    this->*member = static_cast<int>(GetProfileInt(k.section, k.key, this->*member));
                else if constexpr (std::is_same_v<T, bool>)
                    this->*member = ReadProfileBool(k.section, k.key, this->*member);
                else
                    this->*member = GetProfileString(k.section, k.key, (this->*member).GetString());
            },
            k.field);
    }
    // Each of the kCustomColours slots that the stored list does not supply comes back as
    // 0xFFFFFF. The whole array is then copied into customColors, so a stored value always
    // replaces a colour.
    int colours[kCustomColours];
    ReadProfileIntList("Main", kCustomColorKey, colours, kCustomColours, 0xFFFFFF);
    for (int i = 0; i < kCustomColours; ++i)
        customColors[i] = static_cast<COLORREF>(colours[i]);
    // rcMargin is assigned only when ReadProfileRect reports success; otherwise it keeps its
    // earlier value.
    RECT margin;
    if (ReadProfileRect("Main", kMarginKey, margin))
        rcMargin = margin;
}

void CAppSettings::Save() const {
    for (const Key& k : kKeys) {
        if (k.readOnly)
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                // Save is const, so this->*member has type const int (or const bool, or const
                // CString). The tests must name the const types: a test for plain int would never
                // match, and an int member would fall into the string branch and fail to compile.
                if constexpr (std::is_same_v<T, const int>)
                    WriteProfileInt(k.section, k.key, this->*member);
                else if constexpr (std::is_same_v<T, const bool>)
                    WriteProfileBool(k.section, k.key, this->*member);
                else
                    WriteProfileString(k.section, k.key, (this->*member).GetString());
            },
            k.field);
    }
    // The colours are converted to int to match WriteProfileIntList, the mirror of the
    // ReadProfileIntList call in Load.
    int colours[kCustomColours];
    for (int i = 0; i < kCustomColours; ++i)
        colours[i] = static_cast<int>(customColors[i]);
    WriteProfileIntList("Main", kCustomColorKey, colours, kCustomColours);
    WriteProfileRect("Main", kMarginKey, rcMargin);
}

// Example: nCsvSaveFormat 2 gives '\t'. Any value other than 1 or 2, such as 0 or 5, returns the
// caller's listSeparator unchanged.
char CAppSettings::CsvSeparator(char listSeparator) const {
    if (nCsvSaveFormat == 1)
        return ' ';
    if (nCsvSaveFormat == 2)
        return '\t';
    return listSeparator;
}
