#pragma once
// CAppSettings: the application-wide settings of the profile sections "Main", "Save" and
// "Load", held as plain members. The application loads them once at start and writes them
// back once at exit; every other part of the program reads and changes the members through
// the host (GetAppHost().Settings()), never the profile. The keys live in one table
// (AppSettings.cpp) that both directions walk, so a key can not be read without being
// written back (only "CmdShow" and "HackMode" are read-only). UI thread only.
#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"

struct CAppSettings {
    static constexpr int kCustomColours = 16;

    // Main
    int nCmdShow = 1;
    int nLogicWaveNotation = 0;
    int nWaveToolTipFilter = -1;
    int nColorType = 1;
    bool bPrintCenter = false;
    int nCaptureDevice = 0;
    int nCaptureMethod = 0;
    int nCaptureMetaColor = 0;
    int nFrameType = -1;
    bool bFramePriorityWave = false;
    int nSlideMode = 0;
    int nSlideSortKind = 0;
    int nSlideSortDir = 0;
    int nSlideMenuNum = 30;
    bool bAutoLoadSetting = true;
    bool bAutoSaveSetting = true;
    bool bAutoLoadCalcSetting = false;
    CString strAutoLoadCalcFile;
    bool bRestoreWaveGageSetting = false;
    bool bForceShowCsrOnLoad = false;
    bool bWaveDispWideSize = false;
    bool bWaveSaveWithVariable = false;
    bool bHackMode = false;
    bool bScrollSyncMode = false;
    COLORREF customColors[kCustomColours];
    CRect rcMargin; // millimetres; empty until a stored value is read

    // Save
    int nFileExistAction = 0;
    int nCsvSaveThinOut = 1;
    int nCsvSaveThinOutMethod = 0;
    int nCsvSaveFilterIndex = 0;
    CString strCsvSaveFolder;
    int nCsvSaveFormat = 0;
    int nCsvSaveTimeNotation = 0;
    int nCsvExecute = 0;
    CString strMetaSaveFolder;
    int nMetaSaveFilterIndex = 0;
    CString strBitmapSaveFolder;
    int nBitmapSaveFilterIndex = 0;
    CString strWaveTmplFolder;
    int nWaveTmplFilterIndex = 0;
    int nProjectFileFilterIndex = 0;
    CString strProjectSaveFolder;

    // Load
    int nWaveSettingFilterIndex = 0;
    CString strWaveSettingFolder;
    CString strProjectLoadFolder;
    int nWaveComposeAppend = 1;
    bool bAutoLoadWaveTemplateFile = false;
    CString strWaveTemplateFile;
    int nWaveLoadFilterIndex = 0;
    CString strWaveLoadFolder;

    CAppSettings();
    // Reads every key of the table; absent keys keep the defaults above ("Margin" stays
    // as it was when absent).
    void Load();
    // Writes every key of the table except "CmdShow" and "HackMode".
    void Save() const;

    // The separator of text output: a blank for "CsvSaveFormat" 1, a tab for 2, otherwise
    // the locale's list separator.
    char CsvSeparator(char listSeparator) const;
};
