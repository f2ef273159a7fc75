#pragma once
// The hook of the two common pickers, the colour dialog and the font dialog. They are
// modal, so like message boxes they pass through one hook: the UI layer installs handlers
// that show Qt's dialogs, tests install handlers that answer. Without a handler a picker
// answers Cancel. Handlers run on the UI thread.
#include <functional>

#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"
#include "platform/base/Types.h"

class CWnd;

// Flags of the colour picker that callers pass.
inline constexpr DWORD CC_RGBINIT = 0x0001;
inline constexpr DWORD CC_FULLOPEN = 0x0002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
inline constexpr DWORD CC_ANYCOLOR = 0x0100;
inline constexpr DWORD CC_SOLIDCOLOR = 0x0080;
// Flags of the font picker that callers pass.
inline constexpr DWORD CF_SCREENFONTS = 0x0001;
inline constexpr DWORD CF_PRINTERFONTS = 0x0002;
inline constexpr DWORD CF_EFFECTS = 0x0100;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x0040;
inline constexpr DWORD CF_NOVERTFONTS = 0x01000000;

struct ColorDialogRequest {
    COLORREF colour = 0;          // in: the initial colour; out: the choice
    DWORD flags = CC_RGBINIT;
    COLORREF* customColours = nullptr; // 16 entries or null; the handler may update them
    CWnd* parent = nullptr;
};
struct FontDialogRequest {
    LOGFONT font;                 // in: the initial font; out: the choice
    DWORD flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    CWnd* parent = nullptr;
    bool scalableOnly = false;    // in: list scalable (outline) fonts only
    int pointSize = 0;            // out: the chosen size in tenths of a point; 0 when not given
};

// Each handler returns true for OK (having filled in the choice), false for Cancel.
using ColorDialogHandler = std::function<bool(ColorDialogRequest&)>;
using FontDialogHandler = std::function<bool(FontDialogRequest&)>;

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);
FontDialogHandler SetFontDialogHandler(FontDialogHandler handler);
bool RunColorDialog(ColorDialogRequest& request);
bool RunFontDialog(FontDialogRequest& request);
