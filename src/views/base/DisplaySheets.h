#pragma once
// CDisplaySheets: the 16 display-item sheets of a waveform view (per sheet 160 analog, 16
// pulse and 128 logic records) with the lookups, the accessor family and the vertical
// scale calculations, always on the current sheet. CWaveBaseView derives from it; the
// conversions between scale positions and physical values come from the document through
// the two virtual hooks, so the tables can be tested without a document or a window.
//
// Indexes and keys may come from settings files: an index that is not a used record, or a
// current sheet outside 0..15, answers the table's default and a set changes nothing; a
// magnification of 0 or one that is not finite gives the neutral scale results.
// User-interface thread only.
#include <array>
#include <memory>

#include "views/base/DisplayItem.h"

inline constexpr int kSheetCount = 16;
inline constexpr int kAnaItemCount = 160;
inline constexpr int kPlsItemCount = 16;
inline constexpr int kLogItemCount = 128;

enum DisplayItemKind : int { kAnaKind = 0, kPlsKind = 1, kLogKind = 2 };

// One accessor quartet (get and set, by key and by index) of a record field for one kind.
#define LM_SHEET_FIELD(GetPrefix, Kind, KIND, Name, Type, member, def)                       \
    Type GetPrefix##Kind##Item##Name(int unit, int ch) const {                                \
        const DisplayItem* p = ItemByKey(KIND, unit, ch);                                     \
        return p ? static_cast<Type>(p->member) : def;                                        \
    }                                                                                         \
    Type GetPrefix##Kind##Item##Name##At(int n) const {                                       \
        const DisplayItem* p = ItemAt(KIND, n);                                               \
        return p ? static_cast<Type>(p->member) : def;                                        \
    }                                                                                         \
    void Set##Kind##Item##Name(int unit, int ch, Type v) {                                    \
        if (DisplayItem* p = ItemByKey(KIND, unit, ch))                                       \
            p->member = static_cast<decltype(p->member)>(v);                                  \
    }                                                                                         \
    void Set##Kind##Item##Name##At(int n, Type v) {                                           \
        if (DisplayItem* p = ItemAt(KIND, n)) p->member = static_cast<decltype(p->member)>(v); \
    }

// The fields that analog and pulse records share.
#define LM_SHEET_SCALE_FIELDS(Kind, KIND)                                                     \
    LM_SHEET_FIELD(Get, Kind, KIND, Flag, int, flag2, 0)                                      \
    LM_SHEET_FIELD(Get, Kind, KIND, Ratio, double, magnification, 1.0)                        \
    LM_SHEET_FIELD(Get, Kind, KIND, Offset, double, offset, 0.0)                              \
    LM_SHEET_FIELD(Get, Kind, KIND, Width, int, width, 0)                                     \
    LM_SHEET_FIELD(Get, Kind, KIND, MagIndex, int, magIndex, 0)                               \
    LM_SHEET_FIELD(Get, Kind, KIND, PosPercent, int, position, 0)                             \
    LM_SHEET_FIELD(Get, Kind, KIND, ScaleMode, int, scaleMode, 0)                             \
    LM_SHEET_FIELD(Get, Kind, KIND, Upper, double, magDerived, 0.0)                           \
    LM_SHEET_FIELD(Get, Kind, KIND, Lower, double, offsetDerived, 0.0)                        \
    int Get##Kind##ItemGraph(int unit, int ch) const {                                        \
        const DisplayItem* p = ItemByKey(KIND, unit, ch);                                     \
        return p ? p->graph : 0;                                                              \
    }                                                                                         \
    int Get##Kind##ItemGraphAt(int n) const {                                                 \
        const DisplayItem* p = ItemAt(KIND, n);                                               \
        return p ? p->graph : 0;                                                              \
    }                                                                                         \
    void Set##Kind##ItemGraph(int unit, int ch, int g) { StoreGraph(ItemByKey(KIND, unit, ch), g); } \
    void Set##Kind##ItemGraphAt(int n, int g) { StoreGraph(ItemAt(KIND, n), g); }             \
    int Get##Kind##ItemLayoutGraph(int unit, int ch) const {                                  \
        return LayoutGraph(ItemByKey(KIND, unit, ch));                                        \
    }                                                                                         \
    int Get##Kind##ItemLayoutGraphAt(int n) const { return LayoutGraph(ItemAt(KIND, n)); }    \
    double Get##Kind##ItemRangeHi(int unit, int ch) const {                                   \
        const DisplayItem* p = ItemByKey(KIND, unit, ch);                                     \
        return p ? p->upper : 0.0;                                                            \
    }                                                                                         \
    double Get##Kind##ItemRangeHiAt(int n) const {                                            \
        const DisplayItem* p = ItemAt(KIND, n);                                               \
        return p ? p->upper : 0.0;                                                            \
    }                                                                                         \
    void Set##Kind##ItemRangeHi(int unit, int ch, double v) {                                 \
        if (DisplayItem* p = ItemByKey(KIND, unit, ch)) p->upper = v;                         \
    }                                                                                         \
    void Set##Kind##ItemRangeHiAt(int n, double v) {                                          \
        if (DisplayItem* p = ItemAt(KIND, n)) p->upper = v;                                   \
    }                                                                                         \
    double Get##Kind##ItemRangeLo(int unit, int ch) const {                                   \
        const DisplayItem* p = ItemByKey(KIND, unit, ch);                                     \
        return p ? p->lower : 0.0;                                                            \
    }                                                                                         \
    double Get##Kind##ItemRangeLoAt(int n) const {                                            \
        const DisplayItem* p = ItemAt(KIND, n);                                               \
        return p ? p->lower : 0.0;                                                            \
    }                                                                                         \
    void Set##Kind##ItemRangeLo(int unit, int ch, double v) {                                 \
        if (DisplayItem* p = ItemByKey(KIND, unit, ch)) p->lower = v;                         \
    }                                                                                         \
    void Set##Kind##ItemRangeLoAt(int n, double v) {                                          \
        if (DisplayItem* p = ItemAt(KIND, n)) p->lower = v;                                   \
    }

class CDisplaySheets {
public:
    CDisplaySheets();
    virtual ~CDisplaySheets();
    CDisplaySheets(const CDisplaySheets&) = delete;
    CDisplaySheets& operator=(const CDisplaySheets&) = delete;

    // --- sheets and counts ----------------------------------------------------------------
    int GetCurrentSheet() const { return m_currentSheet; }
    // False (nothing changes) for a sheet outside 0..15.
    bool SetCurrentSheet(int sheet);
    int GetGraphCount() const { return m_graphCount; }
    // 1..16 (clamped); every used analog and pulse record of the current sheet takes the
    // graph it had when the sheet last had that many graphs.
    void SetGraphCount(int count);
    // Used records of a kind on a sheet; 0 for an unknown kind or sheet.
    int GetItemCount(int kind, int sheet) const;
    int GetAnaItemCount() const { return GetItemCount(kAnaKind, m_currentSheet); }
    int GetPlsItemCount() const { return GetItemCount(kPlsKind, m_currentSheet); }
    int GetLogItemCount() const { return GetItemCount(kLogKind, m_currentSheet); }
    // Appends a used record for (unit, channel) to a sheet; its index, or -1 when the table
    // is full or the kind or sheet is unknown. The record starts from its defaults.
    int AddItem(int kind, int sheet, int unit, int ch);
    // Empties a sheet's table of a kind (records back to their defaults).
    void ClearItems(int kind, int sheet);
    // The record n of a kind on a sheet, used or not; null outside the table.
    DisplayItem* GetItem(int kind, int sheet, int n);
    const DisplayItem* GetItem(int kind, int sheet, int n) const;

    // --- lookups (current sheet) ------------------------------------------------------------
    int FindAnaItem(int unit, int ch) const { return FindItem(kAnaKind, unit, ch); }
    int FindPlsItem(int unit, int ch) const { return FindItem(kPlsKind, unit, ch); }
    int FindLogItem(int unit, int ch) const { return FindItem(kLogKind, unit, ch); }
    int FindNthUsedAnaItem(int n) const;
    // Sort comparison of (item index, order) pairs: larger orders first.
    static int CompareItemOrder(const void* a, const void* b);

    // --- the accessor family (current sheet) -------------------------------------------------
    LM_SHEET_FIELD(Is, Ana, kAnaKind, Shown, bool, shown, false)
    LM_SHEET_FIELD(Is, Pls, kPlsKind, Shown, bool, shown, false)
    LM_SHEET_FIELD(Is, Log, kLogKind, Shown, bool, shown, false)
    LM_SHEET_FIELD(Get, Ana, kAnaKind, Color, COLORREF, colour, 0)
    LM_SHEET_FIELD(Get, Pls, kPlsKind, Color, COLORREF, colour, 0)
    LM_SHEET_FIELD(Get, Log, kLogKind, Color, COLORREF, colour, 0)
    LM_SHEET_SCALE_FIELDS(Ana, kAnaKind)
    LM_SHEET_SCALE_FIELDS(Pls, kPlsKind)
    LM_SHEET_FIELD(Get, Ana, kAnaKind, Invert, int, invert, 0)

    // --- scale calculations (kind 0 analog or 1 pulse; other kinds do nothing) ---------------
    void CalcItemRange(int index, double* upper, double* lower, int kind) const;
    void CalcItemMagPos(int index, int kind);
    void ConvertItemPos(int index, int kind);

    // Set by the derived views: the scale span S (CalcItemRange halves it), the second span
    // T and the per-graph-count factor G of ConvertItemPos, and the vertical mode (1: the
    // position runs 50 + 60 o, else 50 + 50 o).
    int m_scaleSpan = 20;
    int m_scaleSpan2 = 20;
    double m_graphScale[kMaxGraphs] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int m_verticalMode = 0;

protected:
    // The physical value of a scale position of a channel (kind 0 analog, 1 pulse).
    virtual double GetDocValue(int unit, int ch, double position, int kind) const;
    // The inverse: (upper, lower) to a magnification and an offset. False when it cannot.
    virtual bool CalcGainOffset(int unit, int ch, double upper, double lower, int kind,
                                double& magnification, double& offset) const;

    int FindItem(int kind, int unit, int ch) const;
    DisplayItem* ItemByKey(int kind, int unit, int ch);
    const DisplayItem* ItemByKey(int kind, int unit, int ch) const;
    DisplayItem* ItemAt(int kind, int n);
    const DisplayItem* ItemAt(int kind, int n) const;
    void StoreGraph(DisplayItem* item, int graph);
    int LayoutGraph(const DisplayItem* item) const;

private:
    struct Sheet {
        std::array<DisplayItem, kAnaItemCount> ana;
        std::array<DisplayItem, kPlsItemCount> pls;
        std::array<DisplayItem, kLogItemCount> log;
        int counts[3] = {};
    };
    std::unique_ptr<std::array<Sheet, kSheetCount>> m_sheets;
    int m_currentSheet = 0;
    int m_graphCount = 1;
};
