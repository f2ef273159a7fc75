#pragma once
// WaveComment: one free annotation comment of a waveform view (rectangle, flags, texts,
// font, colours and an optional figure behind the text), and the byte block in which a
// view's comment list travels with the waveform's settings (little-endian, no padding):
// u32 count, then per comment u32 flags, u32 format, i32 left/top/right/bottom, u8 anchor
// unit, u8 anchor channel, u32 anchor sample, u32 L1, text + NUL (L1 bytes), the 60-byte
// LOGFONT, 4 colours, u32 figure parameters, i32 figure kind, i32 figure width, figure
// colour, u32 L2, second text + NUL (L2 bytes). The anchor point and the sheet are not
// stored. The view owns its comments; user-interface thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"
#include "platform/base/LogFont.h"
#include "platform/gdi/CFont.h"

// Flag bits.
inline constexpr DWORD kCommentTransparent = 0x02;
inline constexpr DWORD kCommentBorder = 0x04;
inline constexpr DWORD kCommentMultiLine = 0x08;
inline constexpr DWORD kCommentSheetBound = 0x20;
// Types in bits 16-23: 0 free, 1 anchored to a sample, 2 kept but never drawn by the base.
inline constexpr DWORD kCommentTypeMask = 0x00FF0000;
inline constexpr int kCommentFree = 0;
inline constexpr int kCommentAnchored = 1;
inline constexpr int kCommentHidden = 2;

// The largest font height (pixels, either sign) and figure line width a comment takes from
// a block; larger values are brought to these.
inline constexpr int kMaxCommentFontHeight = 1000;
inline constexpr int kMaxFigureWidth = 100;

// Figure kinds.
enum CommentFigure : int {
    kFigureNone = 0, kFigureEllipse, kFigureRect, kFigureArrow, kFigureStar, kFigureHexagon,
    kFigureCross,
};

struct WaveComment {
    DWORD flags = 0;
    DWORD format = 0;   // DrawText flags: horizontal 0/1/2, vertical 0/4/8, single line
    CRect rect;         // view coordinates, normalised
    DWORD figureParams = 0;
    int anchorX = 0;
    int anchorY = 0;
    int figureKind = kFigureNone;
    int figureWidth = 1;
    CString secondText;
    int sheet = -1;     // the sheet a sheet-bound comment shows on, else -1
    BYTE anchorUnit = 0;
    BYTE anchorChannel = 0;
    DWORD anchorSample = 0;
    CString text;
    LOGFONT logFont;
    CFont font;
    COLORREF textColour = 0;
    COLORREF bkColour = 0;
    COLORREF borderColour1 = 0;
    COLORREF borderColour2 = 0;
    COLORREF figureColour = 0;

    int Type() const { return static_cast<int>((flags & kCommentTypeMask) >> 16); }
    void SetType(int type) {
        flags = (flags & ~kCommentTypeMask) | ((static_cast<DWORD>(type) & 0xFF) << 16);
    }
    WORD ParamLow() const { return static_cast<WORD>(figureParams & 0xFFFF); }
    WORD ParamHigh() const { return static_cast<WORD>(figureParams >> 16); }
    // Re-makes the font object from the description.
    void MakeFont();
};

using WaveCommentList = std::vector<std::unique_ptr<WaveComment>>;

// Bytes one comment takes in the block.
std::size_t CommentBlockSize(const WaveComment& comment);
// The block of the list: its size, 0 for an empty list. The block is written only when
// buffer is given and capacity holds all of it; otherwise nothing is written.
int SaveCommentBlock(const WaveCommentList& comments, BYTE* buffer, int capacity);
// Appends the comments of a block to the list (fonts made). Every count, length and field is
// checked against what remains of the block: a count that cannot fit is refused before any
// comment is made, and the first overrun ends the load with false, the comments read until
// then kept. An empty block, or a count below 1, reads nothing and gives true. A sheet-bound
// comment is bound to `currentSheet`.
bool ExtractCommentBlock(const BYTE* buffer, std::size_t size, int currentSheet,
                         WaveCommentList& comments);
