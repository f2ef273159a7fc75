#pragma once
// The comparers of the colour list's column sort, as plain functions over two cell texts,
// and the SI-prefix reading of a cell. Pure; any thread.
#include "platform/base/CString.h"

enum class ListSortKind : int { Text = 0, Number = 1, SiValue = 2 };

// The multiplier of the SI prefix letter that directly follows the number at the start of
// text (E, P, T, G, M, k, m, u, n, p, f, a: the letters FormatSiFixed writes), else 1.
// A letter elsewhere in the text (a unit, a word) does not scale it.
double GetSiMultiplier(const char* text, char decimalChar = '.');

// The number at the start of text, as the C library's atof reads it (0 when there is none),
// with decimalChar as the decimal character.
double ReadLeadingNumber(const char* text, char decimalChar = '.');

// Case-insensitive comparison that folds ASCII letters only and keeps each Shift-JIS pair
// whole; negative, zero or positive.
int CompareNoCaseMbcs(const char* a, const char* b);

// One comparison of the sort: sortFlag is the column's flag before the sort flips it.
// Text: descending while the flag is 0. Number and SI value: ascending while it is 0; an
// empty text sorts before any number.
int CompareListCells(ListSortKind kind, const char* a, const char* b, int sortFlag,
                     char decimalChar = '.');
