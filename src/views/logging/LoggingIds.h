#pragma once
// The command, control and resource ids of the logging and FFT views and frames. The menu
// 396 and the tool bars 71 and 296 in resources/menus/logging.menu use the same numbers:
// keep them in step.
#include "platform/base/Types.h"

namespace logging {

// Resources.
inline constexpr UINT IDR_LOGGING_MENU = 396;
inline constexpr UINT IDR_LOGGING_TOOLBAR = 71;
inline constexpr UINT IDR_FFT_TOOLBAR = 296;
inline constexpr UINT IDI_REFERENCE_PANE = 283;

// Display: time notation 32804..32807, modes 32809..32817 (LoggingModes.h).
inline constexpr UINT ID_TIME_DATE = 32804;
inline constexpr UINT ID_TIME_DATANUMBER = 32807;
inline constexpr UINT ID_TRACE_ONOFF = 32808;
inline constexpr UINT ID_MODE_FIRST = 32809;
inline constexpr UINT ID_MODE_SPECIFY = 32815;
inline constexpr UINT ID_MODE_LAST = 32817;
inline constexpr UINT ID_SEARCH_REDRAW = 32819;
inline constexpr UINT ID_SHOW_CURSORS = 33337;
inline constexpr UINT ID_COPY = 33338;
inline constexpr UINT ID_REDUCE_INTERVAL = 33339;
inline constexpr UINT ID_INCREASE_INTERVAL = 33340;
inline constexpr UINT ID_INTERVAL_LIST = 15026;
inline constexpr UINT ID_CHANNEL_SELECT = 33372;
inline constexpr UINT ID_SHOW_ALL_ANALOG = 33373;
inline constexpr UINT ID_HIDE_ALL_ANALOG = 33374;
inline constexpr UINT ID_SHOW_ALL_LOGIC = 33375;
inline constexpr UINT ID_HIDE_ALL_LOGIC = 33376;
inline constexpr UINT ID_SHOW_ALL_PULSE = 33667;
inline constexpr UINT ID_HIDE_ALL_PULSE = 33668;
inline constexpr UINT ID_SHOW_ALL = 33967;
inline constexpr UINT ID_HIDE_ALL = 33968;
inline constexpr UINT ID_FORMAT_FIRST = 33387; // 33387..33389
inline constexpr UINT ID_FORMAT_LAST = 33389;
inline constexpr UINT ID_SEARCH_CURSOR_A = 33514; // 33514..33518
inline constexpr UINT ID_SEARCH_MARK = 33518;
inline constexpr UINT ID_MOVE_CURSOR_A = 33540; // 33540..33543
inline constexpr UINT ID_MOVE_SECTION_END = 33543;
inline constexpr UINT ID_CURSOR_TRACE = 33544;
inline constexpr UINT ID_REFERENCE_WINDOW = 33583;
inline constexpr UINT ID_COPY_CELL = 33711;
inline constexpr UINT ID_LOGGING_PRINT = 33719;
inline constexpr UINT ID_LOGGING_PREVIEW = 33720;
inline constexpr UINT ID_LOGGING_PRINT_SETTINGS = 33721;
inline constexpr UINT ID_MEAN_VALUE = 33823;
inline constexpr UINT ID_TO_START_TRIGGER = 33829;
inline constexpr UINT ID_TO_POST_TRIGGER = 33830;
inline constexpr UINT ID_GPS_POSITION = 33831;
inline constexpr UINT ID_FONT = 33860;
inline constexpr UINT ID_COLUMN_WIDTH = 33974;
inline constexpr UINT ID_REF_NONE = 15205;       // the reference popup: 15205 none,
inline constexpr UINT ID_REF_FIRST = 15206;      // 15206..15215 the listed windows
inline constexpr UINT ID_REF_LAST = 15215;
inline constexpr int kMaxRefCandidates = 10;
inline constexpr UINT ID_LOGGING_TOOLBAR = 33497;
inline constexpr UINT ID_LOGGING_STATUSBAR = 33496;
inline constexpr UINT ID_FFT_UPDATE = 32878;

// Status-bar panes of the logging frame (their ids are also the width templates' strings).
inline constexpr UINT kLoggingPanes[7] = {20070, 20073, 20071, 20072, 20074, 20075, 20076};
inline constexpr int kTriggerPane = 4;
inline constexpr int kReferencePane = 6;
inline constexpr UINT kFftPane = 20080;

} // namespace logging
