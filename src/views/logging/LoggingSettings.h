#pragma once
// The profile section "Logging": the keys of the logging view and of its frame, their
// defaults and the width clamp. The view reads them at its first update and writes them
// when it is destroyed; the frame keeps its placement and bars here too.
namespace logging {

inline constexpr const char* kLoggingSection = "Logging";
// The view.
inline constexpr const char* kKeyTimeAxis = "TimeAxis";             // 0
inline constexpr const char* kKeyTimeAxisBackup = "TimeAxisBackup"; // -1
inline constexpr const char* kKeyTrace = "Trace";                   // 0
inline constexpr const char* kKeyLogging = "Logging";               // 0: the factor N itself
inline constexpr const char* kKeyLoggingIndex = "LoggingIndex";     // 0: the display mode
inline constexpr const char* kKeyIconShow = "IconShow";             // 1
inline constexpr const char* kKeyRecState = "RecState";             // 0: the paired choice
inline constexpr const char* kKeyValFormat = "ValFormat";           // 0
inline constexpr const char* kKeyTimeCol = "TimeCol";               // 100
inline constexpr const char* kKeyAnaCol = "AnaCol%d";               // 100, 0..575
inline constexpr const char* kKeyPulCol = "PulCol%d";               // 100, 0..31
inline constexpr const char* kKeyLogCol = "LogCol%d";               // 50, 0..1023
inline constexpr const char* kKeyFont = "Font";                     // height -12, weight 400
// The frame.
inline constexpr const char* kKeyShowToolBar = "ShowToolBar";     // 1
inline constexpr const char* kKeyShowStatusBar = "ShowStatusBar"; // 1
inline constexpr const char* kKeyWindowRect = "WindowRect";       // none
inline constexpr const char* kKeyCmdShow = "CmdShow";             // the show state passed in

inline constexpr int kDefaultTimeWidth = 100;
inline constexpr int kDefaultAnalogWidth = 100;
inline constexpr int kDefaultPulseWidth = 100;
inline constexpr int kDefaultLogicWidth = 50;

// Widths read from the profile and read back from the list stay within 5..2000 pixels.
int ClampColumnWidth(int width);

} // namespace logging
