// Parsers meeting numbers at the ends of their range: the loaded record holds the sound
// value, never the wrapped result of an overflow (the sanitiser build stops at any
// overflow), and a block whose number names no slot is not placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "fixtures/WaveFileWriter.h"
#include "formats/BlockPlacement.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"

namespace {
using wavefix::Bytes;

// Writes `text` at field k of the 512-byte block tagged `tag`, NUL-filling the field; a
// longer text runs on into the next fields as the instruments write long texts.
void PutField(Bytes& bytes, const std::string& tag, int k, const std::string& text) {
    for (std::size_t at = 0; at + 512 <= bytes.size(); at += 512) {
        std::uint8_t* b = bytes.data() + at;
        if (std::string(reinterpret_cast<const char*>(b), strnlen(reinterpret_cast<const char*>(b), 12)) != tag)
            continue;
        std::memset(b + 12 * k, 0, 12);
        std::memcpy(b + 12 * k, text.data(), text.size());
        return;
    }
    ADD_FAILURE() << "no block " << tag;
}

std::unique_ptr<CWaveHeadInfo> Load(const Bytes& bytes) {
    auto rec = std::make_unique<CWaveHeadInfo>();
    EXPECT_TRUE(LoadWaveHeaderFromMemory(*rec, bytes.data(), bytes.size(), "/data/X.MEM"));
    return rec;
}

// A text that reads as INT64_MIN: 20 characters, running from its field into the next.
const std::string kInt64MinText = "-9223372036854775808";
} // namespace

TEST(HostileNumbersLoad, ParsedRecordsHoldTheSoundValue) {
    struct Case {
        const char* what;
        std::function<std::int64_t()> answer;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"code-14 trigger sample",
         [] {
             Bytes b = wavefix::WriteCode14File({});
             PutField(b, "HW-001", 15, "5");
             PutField(b, "HW-001", 16, kInt64MinText);
             return Load(b)->m_nTriggerSample;
         },
         INT64_MIN},
        {"code-15 trigger sample",
         [] {
             Bytes b = wavefix::WriteCode15File({});
             PutField(b, "HW00", 2, "-1");
             PutField(b, "HW00", 14, "9223372036854775807");
             return Load(b)->m_nTriggerSample;
         },
         INT64_MAX},
        {"code-14 mark from an origin at the end of the range",
         [] {
             wavefix::Code14Options o;
             o.eventMarks = {7 - 1000}; // the writer adds its origin of 1000: the value 7
             Bytes b = wavefix::WriteCode14File(o);
             PutField(b, "HW-001", 15, "0");
             PutField(b, "HW-001", 16, kInt64MinText);
             auto r = Load(b);
             // The 64-bit value 7 less INT64_MIN keeps 7 in its low 32 bits.
             return r->GetEventMarkCount() == 1 ? static_cast<std::int64_t>(r->m_EventMarks[0]->m_nPosition) : -1;
         },
         7},
        {"code-15 logic position of a number at the end of int",
         [] {
             auto r = std::make_unique<CWaveHeadInfo>();
             r->m_nDataFormat = 15;
             wavefix::FixtureBlock hl("HL");
             hl.Field(5, "2147483647");
             std::memcpy(r->m_LogicBlock[4].data(), hl.data(), 512);
             r->m_bLogicBlock[4] = 1;
             r->AnalyzeTextHeaderFormat15();
             return static_cast<std::int64_t>(r->m_LogicCh[4].m_nGraphOfDivide2[0]);
         },
         2147483647 % 100},
        {"code-14 logic position doubled past int",
         [] {
             auto r = std::make_unique<CWaveHeadInfo>();
             r->m_nDataFormat = 14;
             wavefix::FixtureBlock hl("HL");
             hl.Text(12, "INTL").Field(5, "2147483647");
             std::memcpy(r->m_LogicBlock[0].data(), hl.data(), 512);
             r->m_bLogicBlock[0] = 1;
             r->AnalyzeTextHeaderFormat14(); // no "STANDARD" logic width: positions doubled
             const DWORD divs = std::clamp<DWORD>(r->GetWaveDivideNum(0), 1, 16);
             return static_cast<std::int64_t>(r->m_LogicCh[0].m_nGraphOfDivide2[divs - 1]);
         },
         static_cast<std::int64_t>(static_cast<std::uint32_t>(2 * (std::int64_t{INT_MAX} - 1)))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer(), c.expected) << c.what;
}

// Slot numbers read from a block's tag are worked out in 64 bits: a number whose slot lies
// past 2^32 names no slot, not the slot its low bits would give.
TEST(HostileNumbersLoad, BlockNumbersPastIntNameNoSlot) {
    struct Case {
        int code;
        DWORD family;
        const char* tag;
    } cases[] = {
        {14, 18, "HOVA5915_268435457"}, // row 16 x 2^28 + 2: 2 in 32 bits
        {14, 18, "HOVP5915_268435457"},
    };
    for (const Case& c : cases) {
        auto r = std::make_unique<CWaveHeadInfo>();
        r->m_nDataFormat = c.code;
        r->m_nModelFamily = c.family;
        CBlockPlacer placer(*r);
        wavefix::FixtureBlock b;
        b.Text(0, c.tag).BE16(18, 1).BE16(20, 2);
        placer.Place(b.data());
        for (int s = 0; s < 480; ++s)
            EXPECT_FALSE(r->m_bVBlock[s]) << c.tag << " placed in " << s;
        for (int s = 0; s < 40; ++s)
            EXPECT_FALSE(r->m_bFBlock[s]) << c.tag << " placed in " << s;
    }
}
