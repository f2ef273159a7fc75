/*
 * Keeps the numbers that menus, bars, strings and handlers must agree on as compile-time
 * constants. Handlers compare an incoming command id against these constants. Several ids come in
 * runs where the first id plus an offset picks the entry, so a run must stay contiguous and keep
 * its length.
 */
#pragma once
// Command, string and resource ids of the application shell. The menus and tool bars in
// resources/menus and the strings in resources/strings.tsv use the same numbers: keep them
// in step.
#include "platform/base/Types.h"

// Resources
inline constexpr UINT IDR_MAINFRAME = 90;     // main menu, accelerators, icon
// One id for each kind of child window, numbered on from IDR_MAINFRAME.
inline constexpr UINT IDR_WAVETYPE = 91;
inline constexpr UINT IDR_LOGGINGTYPE = 92;
inline constexpr UINT IDR_XYTYPE = 93;
inline constexpr UINT IDR_FFTTYPE = 94;
inline constexpr UINT IDR_CONTEXT_MENUS = 60; // the frame's context menus
inline constexpr UINT IDR_OPEN_DROPDOWN = 254;
inline constexpr UINT IDR_TOOL_DROPDOWN = 255;
inline constexpr UINT IDR_MAIN_TOOLBAR = 298;
inline constexpr UINT IDD_SLIDE_BAR = 311;

// Bars
inline constexpr UINT kMainToolBarId = 80;
// The bar ids are written in hex, unlike the decimal ids around them; the status bar's date and
// time panes use the two indicator ids below.
inline constexpr UINT kSlideBarId = 0xE805;
inline constexpr UINT kReBarId = 0xE804;
inline constexpr UINT kStatusBarId = 0xE801;
inline constexpr UINT ID_INDICATOR_DATE = 20030;
inline constexpr UINT ID_INDICATOR_TIME = 20031;

// Commands
inline constexpr UINT ID_WINDOW_CLOSE = 33116;
inline constexpr UINT ID_WINDOW_CLOSE_ALL = 33117;
inline constexpr UINT ID_OPEN_PENDING_FILE = 33725;
inline constexpr UINT ID_CLEAR_RECENT_FILES = 33791;
inline constexpr UINT ID_CAPTURE_SETTINGS = 33608;
inline constexpr UINT ID_TOOL_EXECUTE = 33661;
inline constexpr UINT ID_TOOL_SET = 33382;
inline constexpr UINT ID_MENU_TEST = 32785;
inline constexpr UINT ID_SLIDE_PREV = 1085;
inline constexpr UINT ID_SLIDE_NEXT = 1578;
// The View commands of the eight tool dialogs, in slot order.
inline constexpr UINT ID_VIEW_CSRDLG = 32788;
inline constexpr UINT ID_VIEW_VOLTCSRDLG = 33445;
inline constexpr UINT ID_VIEW_RNGCSRDLG = 32795;
inline constexpr UINT ID_VIEW_INFODLG = 32797;
inline constexpr UINT ID_VIEW_SRCHDLG = 32819;
inline constexpr UINT ID_VIEW_CALCDLG = 32820;
inline constexpr UINT ID_VIEW_CHSETDLG = 32818;
inline constexpr UINT ID_VIEW_XYCSRDLG = 33495;
// The hidden settings menu.
inline constexpr UINT ID_RESTORE_DLG_STATE = 33641;
inline constexpr UINT ID_RESET_DLG_PLACEMENT = 33842;
inline constexpr UINT ID_TRANSLUCENT_DLGS = 33701;
inline constexpr UINT ID_TRANSLUCENT_DENSITY = 33702;
// Each BEGIN and END pair gives the first and the last id of the dialog-state restore and register
// entries.
inline constexpr UINT ID_DLGSTATE_RESTORE_BEGIN = 33707;
inline constexpr UINT ID_DLGSTATE_RESTORE_END = 33708;
inline constexpr UINT ID_DLGSTATE_REGISTER_BEGIN = 33709;
inline constexpr UINT ID_DLGSTATE_REGISTER_END = 33710;
// There are five restore entries (28064 to 28068), and the five register entries follow directly
// (28069 to 28073).
inline constexpr UINT ID_DLGSTATE_RESTORE1 = 28064;   // .. 28068
inline constexpr UINT ID_DLGSTATE_REGISTER1 = 28069;  // .. 28073
// It has the same number as IDS_DLGSTATE_NOT_REGISTERED, so the entry and its text share 28074.
inline constexpr UINT ID_DLGSTATE_NOT_REGISTERED = 28074;
// Options of the hidden menus (their handlers toggle settings).
inline constexpr UINT ID_AUTO_LOAD_SETTING = 33548;
inline constexpr UINT ID_AUTO_SAVE_SETTING = 33549;
inline constexpr UINT ID_AUTO_LOAD_CALC = 33728;
inline constexpr UINT ID_RESTORE_GAGE = 33746;
inline constexpr UINT ID_FORCE_SHOW_CSR = 33973;
inline constexpr UINT ID_WIDE_DISPLAY = 33839;
inline constexpr UINT ID_SAVE_WITH_VARIABLE = 33840;
inline constexpr UINT ID_FRAME_PRIORITY_WAVE = 33843;
inline constexpr UINT ID_SYNC_MODE = 33768;
// There are four ids, and OnOptionCommand stores the id minus this first one as
// nLogicWaveNotation, so 33987 sets notation 2.
inline constexpr UINT ID_LOGIC_NOTATION_FIRST = 33985; // .. 33988
// There are three ids, and each flips bit (id minus first) of nWaveToolTipFilter, so 33991 flips
// bit 1, which is the value 2.
inline constexpr UINT ID_TOOLTIP_FILTER_FIRST = 33990; // .. 33992
// View-dependent submenus: placeholders and the first id of their entries.
inline constexpr UINT ID_TIMEDIV_PLACEHOLDER = 33127;
inline constexpr UINT ID_TIMEDIV_FIRST = 33128;
inline constexpr UINT ID_TIMEDIV_END = 33160;
inline constexpr UINT ID_GRAPH_PLACEHOLDER = 33577;
inline constexpr UINT ID_GRAPH_FIRST = 33554;
inline constexpr UINT ID_GRAPH_END = 33578;
inline constexpr UINT ID_POSN_PLACEHOLDER = 33639;
inline constexpr UINT ID_POSN_FIRST = 33623;
inline constexpr UINT ID_POSN_END = 33640;

// Strings
inline constexpr UINT IDS_PROFILE_NAME = 5004;
inline constexpr UINT IDS_REGISTER_CLASS_FAILED = 20105;
inline constexpr UINT IDS_MAINFRAME_FAILED = 20106;
inline constexpr UINT IDS_BAD_ARGUMENTS = 20107;
inline constexpr UINT IDS_CONFIRM_EXIT = 20151;
inline constexpr UINT IDS_WAVE_FILTER = 20409;
inline constexpr UINT IDS_TIME_PER_DIV = 21200;
inline constexpr UINT IDS_GRAPH_ENTRY = 25503;
inline constexpr UINT IDS_POSN_ENTRY = 25504;
inline constexpr UINT IDS_DLGSTATE_NOT_REGISTERED = 28074;
inline constexpr UINT IDS_DLGSTATE_EMPTY = 28075;
inline constexpr UINT IDS_DLGSTATE_OVERWRITE = 28076;
inline constexpr UINT IDS_DLGSTATE_CAPTION = 28077;
inline constexpr UINT IDS_DLGSTATE_LABEL = 28078;
inline constexpr UINT IDS_DLGSTATE_DEFAULT_NAME = 28079;
inline constexpr UINT IDS_DLGSTATE_REGISTERED = 28080;
