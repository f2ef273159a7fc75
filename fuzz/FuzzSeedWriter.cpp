// Writes the seed corpus of the header fuzzer: one fixture file of every family and a
// settings file, into the folder given as the argument.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/TwoTimebaseWriter.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string dir = argv[1];
    using namespace wavefix;
    auto put = [&](const char* name, const Bytes& b) { WriteBytesToFile(dir + "/" + name, b); };
    Code1Options c1;
    c1.eventMarks = {1, 2, 3};
    put("code1-5575", WriteCode1File(c1));
    Code1Options c5269;
    c5269.model = "5269";
    c5269.hpfTag = "HPF5269_1";
    put("code1-5269", WriteCode1File(c5269));
    Code1Options c5881;
    c5881.model = "5881";
    c5881.hpfTag = "HPF5881_1";
    c5881.analogSlots = 2;
    c5881.usedAnalog = "11";
    put("code1-5881", WriteCode1File(c5881));
    put("combined", WriteCombinedFile({}));
    Code9Options c9;
    c9.usedAnalog = "S1";
    put("code9", WriteCode9File(c9));
    // Two timebases, the second data type of the first one, and heads longer than the
    // fields: the copy of a two-timebase file regroups them.
    TimebaseSection longHead{1, 0, 2, 5, 0xB1};
    longHead.headLength = 80;
    put("code9-two-timebase", WriteTwoTimebaseFile({{0, 0, 4, 3, 0xA1}, longHead, {0, 0, 4, 2, 0xA2},
                                                    {0, 'b', 2, 1, 0xC1}, {1, 0, 2, 2, 0xB2}}));
    Code14Options c14;
    c14.eventMarks = {1, 5};
    put("code14", WriteCode14File(c14));
    Code15Options c15;
    c15.eventMarks = {2, 7};
    put("code15", WriteCode15File(c15));
    Code2Options c2;
    c2.eventMarks = {4, 8};
    put("code2", WriteCode2File(c2));
    put("code8", WriteCode8File({}));
    Code11Options c11;
    c11.calcUnits = {"kWh"};
    put("code11", WriteCode11File(c11));
    Code13Options c13;
    c13.eventMarks = {1, 2};
    put("code13", WriteCode13File(c13));
    put("sibling", WriteSiblingFile("TLW"));
    auto rec = std::make_unique<CWaveHeadInfo>();
    std::vector<BYTE> image(1 << 20);
    const int n = rec->PrepareFileBuffer(image.data(), static_cast<int>(image.size()), false);
    if (n > 0) put("settings.TPS", Bytes(image.begin(), image.begin() + n));
    return 0;
}
