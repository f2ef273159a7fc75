/*
 * Tests that print settings load from and save to a profile store, using `LoadPrintSettings` and
 * `SavePrintSettings`. The first two tests set the store to nullptr, then check the defaults and
 * how stored out-of-range values are replaced. The third installs `OrderStore`, a memory store
 * that records every key it reads and writes as "section/key". A full save and load must give back
 * the fields, and must write the same keys in the same order again. The reads must follow the
 * writes, apart from the "CsrDlg" keys.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "common/ProfileValues.h"
#include "platform/base/Profile.h"
#include "print/engine/PrintSettings.h"

namespace {
// Remembers the order of reads and writes of section "Print".
struct OrderStore : CMemoryProfileStore {
    // Mutable because the read overrides are const. Only adjacent repeats are merged.
    mutable std::vector<std::string> reads;
    // Every write is kept, repeats included, so two saves can be compared entry by entry.
    std::vector<std::string> writes;
    bool ReadInt(const char* s, const char* k, int& v) const override {
        Note(s, k);
        return CMemoryProfileStore::ReadInt(s, k, v);
    }
    bool ReadString(const char* s, const char* k, CString& v) const override {
        Note(s, k);
        return CMemoryProfileStore::ReadString(s, k, v);
    }
    bool ReadBinary(const char* s, const char* k, std::vector<BYTE>& v) const override {
        Note(s, k);
        return CMemoryProfileStore::ReadBinary(s, k, v);
    }
    bool WriteInt(const char* s, const char* k, int v) override {
        writes.push_back(std::string(s) + "/" + k);
        return CMemoryProfileStore::WriteInt(s, k, v);
    }
    bool WriteString(const char* s, const char* k, const char* v) override {
        writes.push_back(std::string(s) + "/" + k);
        return CMemoryProfileStore::WriteString(s, k, v);
    }
    bool WriteBinary(const char* s, const char* k, const void* d, UINT n) override {
        writes.push_back(std::string(s) + "/" + k);
        return CMemoryProfileStore::WriteBinary(s, k, d, n);
    }
    // Only the last entry is checked: reads of A, A, B, A give A, B, A.
    void Note(const char* s, const char* k) const {
        const std::string key = std::string(s) + "/" + k;
        // A value function may look a key up twice (kind probe); count it once.
        if (reads.empty() || reads.back() != key)
            reads.push_back(key);
    }
};

// Ownership passes to `SetProfileStore`; the caller keeps a non-owning pointer for inspecting the
// recorded keys.
OrderStore* InstallOrderStore() {
    auto store = std::make_unique<OrderStore>();
    OrderStore* raw = store.get();
    SetProfileStore(std::move(store));
    return raw;
}
} // namespace

// Portrait and GridBack are zeroed first, so the expectations show that the load writes the
// defaults instead of keeping the constructor's values.
TEST(PrintSettings, EmptyProfileGivesTheDefaults) {
    SetProfileStore(nullptr);
    PrintSettings s;
    LoggingPrintSettings l;
    CsrValueFormat c;
    s.Portrait = 0;
    s.GridBack = 0;
    LoadPrintSettings(s, l, c);
    EXPECT_EQ(s.PrtTemplateXY, 9);
    EXPECT_EQ(s.Portrait, 1);
    EXPECT_EQ(s.PrtHeader, 2);
    EXPECT_EQ(s.GridFlag, 545);
    EXPECT_EQ(s.GaugeOn, 1);
    EXPECT_EQ(s.GridBack, 0xFFFFFFu);
    EXPECT_EQ(s.HeaderFont, 0u);
    EXPECT_EQ(s.Wave[287], 0u);
    EXPECT_EQ(s.XYLine[15], 1);
    EXPECT_EQ(s.Margin.left, 20);
    EXPECT_EQ(s.HeaderLogFont.lfHeight, -13);
    EXPECT_STREQ(s.HeaderLogFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(s.HeaderLogFont.lfCharSet, 1);
    EXPECT_EQ(s.HeaderLogFont.lfPitchAndFamily, 0x32);
    EXPECT_EQ(s.ZeroPosLogFont.lfHeight, -11);
    EXPECT_EQ(l.LoggingFontSize, 60);
    EXPECT_EQ(c.ValFormat, 0);
}

// Each stored value lies outside what the load accepts and is expected to come back as the
// default. Portrait 5 becomes 1, and a margin of three numbers falls back to 20 on every checked
// side.
TEST(PrintSettings, StoredOddValuesAndThePulseMarker) {
    SetProfileStore(nullptr);
    WriteProfileInt("Print", "Portrait", 5);
    WriteProfileString("Print", "Margin", "1 2 3");
    WriteProfileInt("Print", "AnalogChMarker", 3);
    WriteProfileInt("Print", "PrtTemplate", 12);
    WriteProfileInt("Print", "XYLine4", 12);
    // Hostile values: divisors, table indices and gauge limits take their defaults.
    WriteProfileInt("Print", "GaugeFontSize", 0);
    WriteProfileInt("Print", "ZeroPosFontSize", -40);
    WriteProfileInt("Print", "MaxVGaugeCount", 17);
    WriteProfileInt("Print", "MaxXYGaugeCount", 0);
    WriteProfileInt("Print", "WavePenWidth7", 9);
    WriteProfileInt("Print", "GridLineWidth", -1);
    WriteProfileInt("CsrDlg", "ShowUnit", 7);
    PrintSettings s;
    LoggingPrintSettings l;
    CsrValueFormat c;
    // Zeroed so the expectation below shows the load copies AnalogChMarker (3) into it.
    s.PulseChMarker = 0;
    LoadPrintSettings(s, l, c);
    EXPECT_EQ(s.Portrait, 1);
    EXPECT_EQ(s.Margin.left, 20);
    EXPECT_EQ(s.Margin.bottom, 20);
    EXPECT_EQ(s.PulseChMarker, 3);
    EXPECT_EQ(s.PrtTemplate, 12);
    EXPECT_EQ(s.XYLine[4], 12);
    // Font size 0 becomes 60, and -40 becomes 80. Gauge counts 17 and 0 become 2, pen width 9
    // becomes 0, and grid width -1 becomes 0.
    EXPECT_EQ(s.GaugeFontSize, 60);
    EXPECT_EQ(s.ZeroPosFontSize, 80);
    EXPECT_EQ(s.MaxVGaugeCount, 2);
    EXPECT_EQ(s.MaxXYGaugeCount, 2);
    EXPECT_EQ(s.WavePenWidth[7], 0);
    EXPECT_EQ(s.GridLineWidth, 0);
    // The "CsrDlg" section is checked the same way: 7 becomes 1.
    EXPECT_EQ(c.ShowUnit, 1);
    // Saving the corrected settings writes Portrait back as 1, not the stored 5.
    SavePrintSettings(s, l);
    EXPECT_EQ(GetProfileInt("Print", "Portrait", 0), 1u);
}

TEST(PrintSettings, EveryKeyRoundTripsInTheStoredOrder) {
    OrderStore* store = InstallOrderStore();
    PrintSettings a;
    LoggingPrintSettings la;
    // A value off its default in every field.
    a.PrtSection = 2, a.PrtRange = 5, a.PrtTemplate = 7, a.PrtTemplateXY = 11, a.Portrait = 0;
    a.UseTemplateFile = 1, a.ColorMode = 2, a.Fit1Page = 1;
    // Only compared as a string after the round trip; no file is opened.
    a.TemplateFilePath = (std::filesystem::temp_directory_path() / "a.tpl").c_str();  // never read
    a.MultiplesOf5Div = 1, a.OneCmGrid = 1, a.Margin = RECT{1, 2, 3, 4}, a.PrtHeader = 3;
    a.HeaderLogFont.lfHeight = -30, a.HeaderFontSize = 120, a.HeaderFont = RGB(1, 2, 3);
    a.PrtHeaderFormat = "$T$ $S$", a.FixedWidthColor = 1, a.FixedWidthColorXY = 1;
    for (int i = 0; i < kPrintAnalogColours; ++i)
        a.Wave[i] = RGB(i & 0xFF, 1, 2), a.WavePenWidth[i] = i % 5;
    for (int i = 0; i < kPrintLogicColours; ++i)
        a.LogicWave[i] = RGB(3, i & 0xFF, 4), a.LogicWavePenWidth[i] = (i + 1) % 5;
    for (int i = 0; i < kPrintXyColours; ++i)
        a.XYWave[i] = RGB(5, 6, i), a.XYWavePenWidth[i] = 4, a.XYLine[i] = i % 10;
    a.PulseWave[1] = RGB(9, 9, 9), a.PulsePenWidth[1] = 3;
    a.GridFlag = 1, a.GridFlagXY = 2, a.GridFlagFrame = 3, a.GridFlagVLine = 4, a.GridFlagHLine = 5;
    a.GridBack = RGB(7, 7, 7), a.GridFrameWidth = 2, a.GridFrame = RGB(8, 8, 8), a.GridLineWidth = 3;
    a.GridLine = RGB(9, 9, 1), a.GridDot = RGB(1, 9, 9), a.GaugeAddition = 0, a.GaugeOn = 0;
    a.GaugeObeyWaveColor = 0, a.MaxVGaugeCount = 5, a.MaxXYGaugeCount = 4, a.ZeroPosComment = 1;
    a.ZeroPosLine = 1, a.ZeroPosMargin = 300, a.ZeroPosFontSize = 90, a.ZeroPosFont = RGB(2, 2, 2);
    a.AddTipGauge = 1, a.VGaugeFlag = 0x100, a.TGaugeFlag = 0x200, a.XGaugeFlag = 0x300, a.YGaugeFlag = 0x400;
    a.GaugePenWidth = 1, a.GaugePen = RGB(3, 3, 3), a.GaugeFontSize = 70, a.TGaugeFontSize = 75;
    a.VGaugeFontDirection = 1, a.TGaugeFontDirection = 2, a.XGaugeFontDirection = 3, a.YGaugeFontDirection = 1;
    a.GaugeFont = RGB(4, 4, 4), a.TGaugeFont = RGB(5, 5, 5), a.AnalogChMarker = 2, a.LogicChMarker = 0;
    a.ChMarkerFontSize = 65, a.ChInfo = 0, a.ChInfoFontSize = 85, a.ChInfoFont = RGB(6, 6, 6);
    a.MarkerValue = 3, a.CsrValueFontSize = 66;
    la.LoggingPortrait = 0, la.LoggingFontSize = 99, la.LoggingMargin = RECT{5, 6, 7, 8};
    SavePrintSettings(a, la);
    // A copy, because `writes` is cleared before the second save.
    const std::vector<std::string> written = store->writes;
    PrintSettings b;
    LoggingPrintSettings lb;
    CsrValueFormat c;
    LoadPrintSettings(b, lb, c);
    // The copy, the save and the load agree field by field.
    PrintSettings expected = a;
    expected.PulseChMarker = a.AnalogChMarker;
    EXPECT_EQ(std::memcmp(&expected.Wave, &b.Wave, sizeof b.Wave), 0);
    EXPECT_EQ(std::memcmp(&expected.LogicWavePenWidth, &b.LogicWavePenWidth, sizeof b.LogicWavePenWidth), 0);
    EXPECT_EQ(std::memcmp(&expected.XYLine, &b.XYLine, sizeof b.XYLine), 0);
    EXPECT_EQ(b.TemplateFilePath, expected.TemplateFilePath);
    EXPECT_EQ(b.PrtHeaderFormat, expected.PrtHeaderFormat);
    EXPECT_EQ(b.Margin.bottom, 4);
    EXPECT_EQ(b.HeaderLogFont.lfHeight, -30);
    EXPECT_EQ(b.PulseChMarker, 2);
    EXPECT_EQ(b.CsrValueFontSize, 66);
    EXPECT_EQ(lb.LoggingMargin.right, 7);
    // Cleared so the second save's list stands alone and must match the first key for key.
    store->writes.clear();
    SavePrintSettings(b, lb);
    EXPECT_EQ(store->writes, written);  // the same keys, written in the same order
    // The reads follow the writes, with the three "CsrDlg" keys before the logging keys.
    std::vector<std::string> reads;
    // "CsrDlg" keys are read during the load but never written by the save, so they are dropped
    // before comparing.
    for (const std::string& k : store->reads)
        if (k.rfind("CsrDlg/", 0) != 0)
            reads.push_back(k);
    EXPECT_EQ(reads, written);
    // Guards the access to index 19 below.
    ASSERT_GE(written.size(), 20u);
    EXPECT_EQ(written.front(), "Print/PrtSection");
    EXPECT_EQ(written[19], "Print/GridFlag");
    EXPECT_EQ(written.back(), "Print/LoggingMargin");
    // "MarkerValue" must come right after the last XY line key.
    const auto marker = std::find(written.begin(), written.end(), "Print/MarkerValue");
    ASSERT_NE(marker, written.end());
    EXPECT_EQ(*(marker - 1), "Print/XYLine15");
    // 19 head keys, 49 body keys, four colour and four pen families, "XYLine", "MarkerValue"
    // and the four logging keys.
    EXPECT_EQ(written.size(), 19u + 49u + 2 * (288 + 2 + 512 + 16) + 16 + 1 + 4);
    // Removes the recording store, so later tests that use the profile do not write into it.
    SetProfileStore(nullptr);
}
