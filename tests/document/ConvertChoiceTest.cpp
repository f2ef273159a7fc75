// The conversion commands' decisions as tables: the filter list by code, GPS and command,
// the writer of each entry of each list, the options dialog's enabling, the row count, and
// the names of batch outputs and binary extracts.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/ConvertChoice.h"

// Each row passes a code, the GPS flag and the command (between cursors or not) to
// MakeConvertOffer and checks the filter list id and the COMTRADE and binary flags. For example,
// code 1 gets list 20403 with binary only when converting between cursors; converting all gives
// 20402 with no binary. Codes 9 and 15 get COMTRADE under both commands.
TEST(ConvertChoice, FilterListByCodeGpsAndCommand) {
    const struct {
        int code;
        bool gps, between;
        UINT filter;
        bool comtrade, binary;
    } cases[] = {
        {14, false, false, 20402, false, false}, // three text types
        {14, true, false, 20420, false, false},  // and NMEA
        {14, true, true, 20420, false, false},   // no binary writer for code 14
        {1, false, false, 20402, false, false},  // Convert All never offers Binary
        {1, false, true, 20403, false, true},
        {2, false, true, 20403, false, true},
        {11, false, true, 20403, false, true},
        {9, false, false, 20413, true, false},
        {9, false, true, 20413, true, false},
        {15, false, true, 20413, true, false},
        {13, false, true, 20402, false, false},
        {8, false, true, 20402, false, false},
    };
    for (const auto& c : cases) {
        const ConvertOffer o = MakeConvertOffer(c.code, c.gps, c.between);
        EXPECT_EQ(o.filterId, c.filter) << c.code << " gps " << c.gps << " between " << c.between;
        EXPECT_EQ(o.comtrade, c.comtrade) << c.code;
        EXPECT_EQ(o.binary, c.binary) << c.code;
    }
}

// Entries are counted from 1: the first three of every list here are text writers, the fourth
// depends on the list, and entry 0 or any entry past the list's end gives None.
TEST(ConvertChoice, WriterByListAndEntry) {
    using W = ConvertWriter;
    const struct {
        int code;
        bool gps, between;
        W writers[6]; // entries 1..5, then 6 (past every list)
    } cases[] = {
        {14, false, false, {W::Text, W::Text, W::Text, W::None, W::None, W::None}},
        // The NMEA entry stays NMEA also for Convert Between Cursors (never KML).
        {14, true, true, {W::Text, W::Text, W::Text, W::Nmea, W::None, W::None}},
        {1, false, true, {W::Text, W::Text, W::Text, W::Binary, W::None, W::None}},
        {9, false, true, {W::Text, W::Text, W::Text, W::Comtrade, W::None, W::None}},
        {1, false, false, {W::Text, W::Text, W::Text, W::None, W::None, W::None}},
    };
    for (const auto& c : cases) {
        const ConvertOffer o = MakeConvertOffer(c.code, c.gps, c.between);
        // fi runs 1..6, so row fi - 1 of writers holds the expected writer; entry 6 lies past
        // every list.
        for (int fi = 1; fi <= 6; ++fi)
            EXPECT_EQ(ConvertWriterOf(o, fi), c.writers[fi - 1]) << c.code << " entry " << fi;
        EXPECT_EQ(ConvertWriterOf(o, 0), W::None);
    }
    // The list with COMTRADE and Binary (no code offers it today): index 4 COMTRADE, 5 binary.
    ConvertOffer both;
    both.filterId = 20414;
    both.comtrade = both.binary = true;
    EXPECT_EQ(ConvertWriterOf(both, 4), W::Comtrade);
    EXPECT_EQ(ConvertWriterOf(both, 5), W::Binary);
    // sep starts at -1 so the check shows that ConvertWriterOf filled it in; for text entry 3 it
    // reports 2.
    int sep = -1;
    EXPECT_EQ(ConvertWriterOf(both, 3, &sep), W::Text);
    EXPECT_EQ(sep, 2);
}

// The enabling depends on both the offer and the chosen entry. Text entries enable thin-out, time
// notation and open-after. The NMEA entry keeps only open-after. The COMTRADE entry keeps thin-out
// but drops the other two. A binary entry drops all three and makes the count take every sample.
TEST(ConvertChoice, DialogEnablingByFlagsAndIndex) {
    const struct {
        const char* name;
        ConvertOffer offer;
        int fi;
        bool thin, time, open;
        bool every; // the count takes every sample
    } cases[] = {
        {"none", MakeConvertOffer(1, false, false), 3, true, true, true, false},
        {"gps, text", MakeConvertOffer(14, true, false), 3, true, true, true, false},
        {"gps, NMEA", MakeConvertOffer(14, true, false), 4, false, false, true, false},
        {"comtrade, text", MakeConvertOffer(9, false, false), 1, true, true, true, false},
        {"comtrade, cfg", MakeConvertOffer(9, false, false), 4, true, false, false, false},
        {"binary, text", MakeConvertOffer(2, false, true), 2, true, true, true, false},
        {"binary, binary", MakeConvertOffer(2, false, true), 4, false, false, false, true},
        {"both, cfg", {20414, true, true, false}, 4, true, false, false, false},
        {"both, binary", {20414, true, true, false}, 5, false, false, false, true},
    };
    for (const auto& c : cases) {
        const ConvertDialogEnabling e = ConvertDialogEnablingOf(c.offer, c.fi);
        EXPECT_EQ(e.thinOutAndChannels, c.thin) << c.name;
        EXPECT_EQ(e.timeNotation, c.time) << c.name;
        EXPECT_EQ(e.openAfter, c.open) << c.name;
        EXPECT_EQ(e.everySample, c.every) << c.name;
    }
    // The dialog's three flags choose the list the command offered with them.
    for (const auto& c : cases) {
        // Only comtrade, binary and gps are passed, so the filter id must follow from those three
        // flags alone, whatever the command.
        const ConvertOffer o = ConvertOfferOf(c.offer.comtrade, c.offer.binary, c.offer.gps);
        EXPECT_EQ(o.filterId, c.offer.filterId) << c.name;
    }
}

// Start and end of -1 mean the whole record, and a thin step of 0 counts as 1; rows are then
// ceil(span / thin). Example: 10..19 spans 10 samples, and step 4 keeps samples 10, 14 and 18,
// giving 3 rows; 1000 samples at step 3 give 334. A start after the end gives 0. With an explicit
// range and length 0, the rows still come from the range: 0..2^32+9 at step 10 gives (2^32+9)/10 +
// 1.
TEST(ConvertChoice, RowCount) {
    const struct {
        std::int64_t start, end, length;
        std::uint32_t thin;
        std::uint64_t rows;
    } cases[] = {
        {-1, -1, 1000, 1, 1000},
        {-1, -1, 1000, 3, 334},
        {-1, -1, 1000, 0, 1000}, // an empty edit counts as 1
        {-1, -1, 0, 1, 0},       // an empty record: no rows (not 2^32)
        {-1, -1, 1, 1, 1},
        {10, 19, 1000, 1, 10},
        {10, 19, 1000, 4, 3},
        {5, 5, 1000, 1, 1},
        {-1, -1, (std::int64_t{1} << 33) + 1, 1, (std::uint64_t{1} << 33) + 1}, // 64-bit records
        {0, (std::int64_t{1} << 32) + 9, 0, 10, ((std::uint64_t{1} << 32) + 9) / 10 + 1},
        {20, 10, 1000, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertRowCount(c.start, c.end, c.length, c.thin), c.rows)
            << c.start << ".." << c.end << " of " << c.length << " / " << c.thin;
}

TEST(ConvertChoice, BatchOutputNamesAndBinaryExtensions) {
    // WriteTemp is used only to learn the temporary folder; folder keeps its trailing slash so
    // names can be appended directly.
    const std::string some = doctest::WriteTemp("X.MEM", {1});
    const std::string folder = some.substr(0, some.rfind('/') + 1);
    // Removing leftovers makes each expectation below start from a known set of existing names.
    for (const char* stale : {"X.CSV", "X-000.CSV", "X-001.CSV", "Y.CSV"})
        std::remove((folder + stale).c_str()); // from an earlier run
    // A free name is used as given; once it exists, a three-digit counter from -000 is appended,
    // and the first free number is taken.
    EXPECT_STREQ(MakeBatchOutputName(folder.c_str(), "Y", ".CSV").GetString(), (folder + "Y.CSV").c_str());
    doctest::WriteTemp("X.CSV", {1});
    EXPECT_STREQ(MakeBatchOutputName(folder.c_str(), "X", ".CSV").GetString(), (folder + "X-000.CSV").c_str());
    doctest::WriteTemp("X-000.CSV", {1});
    EXPECT_STREQ(MakeBatchOutputName(folder.c_str(), "X", ".CSV").GetString(), (folder + "X-001.CSV").c_str());

    // A $_$ extension, no extension, or a bare trailing dot is replaced by the extension of the
    // type: 0 MEM, 1 REC, 2 RMS, 5 R_M, 7 POW. Type 99 falls back to MEM. An explicit .rec is
    // kept, and a dot in a folder name is not taken as an extension.
    const struct {
        const char* chosen;
        int type;
        const char* path;
    } cases[] = {
        {"/d/out.$_$", 0, "/d/out.MEM"}, {"/d/out.$_$", 1, "/d/out.REC"}, {"/d/out", 7, "/d/out.POW"},
        {"/d/out.", 2, "/d/out.RMS"},    {"/d/out.rec", 0, "/d/out.rec"}, {"/d.x/out", 5, "/d.x/out.R_M"},
        {"/d/out.$_$", 99, "/d/out.MEM"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(BinaryExtractPath(c.chosen, c.type).GetString(), c.path) << c.chosen;
    // Only the last extension of the final path component is removed, so the dot in folder b.c is
    // left alone.
    EXPECT_STREQ(PathFileTitle("/a/b.c/REC.MEM").GetString(), "REC");
    EXPECT_STREQ(PathFileTitle("/a/noext").GetString(), "noext");
}
