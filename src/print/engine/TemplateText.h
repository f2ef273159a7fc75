#pragma once
// Text helpers of the layout template language: splitting a template into trimmed lines,
// scanning fields the way the language's patterns read them (without the process locale),
// and the 120 built-in template texts.
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

// The longest line kept: longer lines are cut here.
inline constexpr size_t kTemplateLineMax = 256;

// Lines separated by "\n"; a "\r" in a line ended by "\n" cuts the line there; the part
// after the last "\n" is a line of its own. Every line is trimmed of blanks and tabs.
std::vector<std::string> SplitTemplateLines(const std::string& text);
std::string TrimBlanks(const std::string& text);
// Reads fields by a pattern of 'd' (a 32-bit integer: blanks, optional sign, digits; out of
// range refuses the field), 'f' (a number with '.' as decimal point) and 's' (a run of
// non-blank characters), each skipping leading blanks and tabs; the arguments are long*,
// double* and std::string*. Answers the number of fields read before the first that fails.
int ScanTemplateFields(const std::string& text, const char* pattern, ...);
// A frame with right <= left or bottom <= top is empty.
inline bool IsEmptyFrame(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The facts that choose a built-in family.
struct TemplateFamilyKey {
    bool portrait = true;
    bool a3 = false;
    bool groupA = true;
    bool wide = false;  // group B on A3 only
};
// Family 0..9 in the order of the family tables.
int TemplateFamilyIndex(const TemplateFamilyKey& key);
// Built-in text `index` (0..11) of family `family` (0..9); every other index gives the
// family's index-0 text.
const std::string& GetBuiltinTemplate(int family, int index);
// True for the model families of instrument group A.
bool IsTemplateModelGroup(int modelFamily);
