/*
 * Shared helpers for the logging tests: the per-test output folder, code-1 documents written and
 * opened there, and the numpy arrays a check script writes. ReadArrays fills Arrays from the
 * script's text file, PlaceSamples writes its rows into the sample area of a file built by
 * WriteCode1File, and ApplyArrays copies the trigger and scaling into the header of the opened
 * document.
 */
#include "LoggingTestSupport.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TestCaseDir.h"

namespace logtest {

std::string OutDir() {
    return TestCaseDir("logging");
}

std::unique_ptr<CLmtrDoc> OpenCode1(const wavefix::Code1Options& o, const std::string& name) {
    const std::string path = OutDir() + "/" + name;
    // The stale file is removed first so a failed write leaves no earlier document behind to open.
    std::filesystem::remove(path);
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    auto doc = std::make_unique<CLmtrDoc>();
    if (!doc->OnOpenDocument(path.c_str()))
        return nullptr;
    return doc;
}

bool ReadArrays(const std::string& path, Arrays& a) {
    std::ifstream in(path);
    std::string key;
    in >> key >> a.count >> key >> a.trigger >> key >> a.dt >> key >> a.analog >> key >> a.logic >> key >>
        a.paired;
    for (int ch = 0; ch < a.analog; ++ch) {
        Arrays::Scale s{};
        int index = 0;
        in >> key >> index >> s.res >> s.zero >> s.inverted >> s.mode >> s.gain >> s.offset;
        a.scales.push_back(s);
    }
    const int words = a.paired ? 2 : 1;
    for (int i = 0; i < a.count; ++i) {
        std::vector<long> row(static_cast<size_t>((a.analog + a.logic) * words));
        for (long& v : row)
            in >> v;
        a.rows.push_back(row);
    }
    return static_cast<bool>(in);
}

void PlaceSamples(wavefix::Bytes& file, const wavefix::Code1Options& o, const Arrays& a) {
    const size_t record = static_cast<size_t>(wavefix::Code1RecordSize(o));
    // The samples fill the last count records of the file, behind the header.
    size_t at = file.size() - record * static_cast<size_t>(a.count);
    const int words = a.paired ? 2 : 1;
    for (const auto& row : a.rows) {
        size_t k = 0;
        for (int v = 0; v < a.analog * words; ++v, ++k) {
            // Casting through int16 keeps negative raw values as two's complement, so -2 becomes
            // 0xFFFE and is written FF FE.
            const auto w = static_cast<std::uint16_t>(static_cast<std::int16_t>(row[k]));
            file[at++] = static_cast<std::uint8_t>(w >> 8);
            file[at++] = static_cast<std::uint8_t>(w & 0xFF);
        }
        if (a.paired) {
            for (int l = 0; l < a.logic; ++l, k += 2)
                file[at++] = static_cast<std::uint8_t>((row[k] << 4) | row[k + 1]);
        } else {
            for (int l = 0; l < a.logic; l += 2, k += 2) {
                // With an odd number of logic channels the last byte's low nibble stays zero;
                // three channels use two bytes.
                const long second = l + 1 < a.logic ? row[k + 1] : 0;
                file[at++] = static_cast<std::uint8_t>((row[k] << 4) | second);
            }
        }
    }
}

void ApplyArrays(CWaveHeadInfo& h, const Arrays& a) {
    // The trigger sample and trigger time give the origin from which the copies' time cells are
    // counted.
    h.m_nTriggerSample = a.trigger;
    h.m_dtTrigger = WaveDateTime{2024, 3, 15, 12, 34, 56, true};
    for (int ch = 0; ch < a.analog; ++ch) {
        AnalogChannelRecord& r = h.m_AnalogCh[ch];
        const Arrays::Scale& s = a.scales[static_cast<size_t>(ch)];
        r.m_dResolution = s.res;
        r.m_dZeroOffset = s.zero;
        r.m_bInverted = static_cast<DWORD>(s.inverted);
        r.m_nScalingMode = static_cast<DWORD>(s.mode);
        r.m_dScalingGain = s.gain;
        r.m_dScalingOffset = s.offset;
    }
}

} // namespace logtest
