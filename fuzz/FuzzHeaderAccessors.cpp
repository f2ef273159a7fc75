// Feeds arbitrary header blocks to the accessors of CWaveHeadInfo. The input's first bytes
// choose the family, model family and recording function; the rest fills the raw slots the
// accessors read (first block, channel, pulse, logic, "HX", F and V blocks, the 2048-byte
// header and an information chunk). Every accessor is then asked about ordinary and
// hostile channel numbers. Any read outside a block is a finding.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "HeaderFuzzInput.h"

namespace {

// Each accessor here is called with ch and its result is dropped, so only the reads matter: a
// channel number outside a block shows up as a read past it. Names are asked in styles 0, 1 and 2,
// and the logic bit is ch & 3, which stays in 0 to 3 even for ch -1 (3) or 70000 (0).
void AskChannel(CWaveHeadInfo& h, int ch) {
    // Output slots shared by the two display gain and offset calls.
    double g = 0, p = 0;
    for (int style : {0, 1, 2}) {
        h.GetChannelName(0, ch, style);
        h.GetLogicChannelName(0, ch, style);
        h.GetLogicBitName(0, ch, ch & 3, style);
        h.GetPulseChannelName(0, ch, style);
    }
    h.GetChannelUnit(0, ch);
    h.GetPulseUnit(0, ch);
    h.GetChannelComment(0, ch, true);
    h.GetChannelRangeLabel(ch);
    h.ToPhysical(0, ch, 1234);
    h.GetScalingGain(0, ch);
    h.GetScalingOffset(0, ch);
    h.GetPulseScalingGain(0, ch);
    h.GetPulseScalingOffset(0, ch);
    h.GetPulseResolution(0, ch);
    h.GetRangeDivisor(0, ch);
    h.GetPowerCycleFrequency(0, ch);
    h.GetValuePerDiv(0, ch);
    h.CalcDisplayGainOffset(0, ch, 5, -5, g, p);
    h.CalcPulseDisplayGainOffset(0, ch, 1, 1, g, p);
    h.CalcChannelResolutionEx(ch);
    h.CalcChannelOffsetEx(ch);
    h.GetPulseValuePerCount(ch);
    h.GetPulseZeroOffset(ch);
    h.GetValuePrecision(ch);
    h.GetChannelDataPos(0, ch, 0);
    h.GetChannelDataPos(0, ch, 1);
    h.GetLogicBitPos(0, ch, 3);
    h.GetChannelColor(ch);
    h.GetPulseColor(ch);
    h.GetLogicColor(ch);
    h.IsChannelDisplayOn(ch);
    h.IsPulseDisplayOn(ch);
    h.IsLogicBitDisplayOn(ch);
    h.GetChannelRatio(ch);
    h.GetPulseRatio(ch);
    h.GetChannelNumberField(ch);
    h.GetPulseNumberField(ch);
    h.GetLogicNumberField(ch);
    h.GetLogicLabelText(ch);
    h.GetXyAxisChannel(ch, true);
    h.GetXyColor(ch);
    h.GetXyGraphNumber(ch);
    h.GetXyGraphSub(ch);
    h.GetSectionScaleA(ch);
    h.GetSectionScaleB(ch);
    h.GetSectionCountsPerDiv(ch);
    h.GetSectionBaseCode(ch);
    h.GetSectionChannelWord(ch);
    h.FindCalcSection(ch);
    // Outputs of the two data-slot calls; nothing reads them afterwards.
    int kind, unit, channel, extra;
    h.GetDataSlot(ch, kind, unit, channel, extra);
    h.GetDataSlotInfo(ch, kind, unit, channel, extra);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader in(data, size);
    CWaveHeadInfo& h = FreshFuzzRecord(in);
    // One flag byte: bit 0 app file, bit 1 envelope, bit 2 two-point scaling, and bits 6 and 7
    // (flags >> 6, so 0 to 3) the scaling mode of the three filled analog channels.
    const BYTE flags = in.Byte();
    h.m_bAppFile = flags & 1;
    h.m_bEnvelope = (flags >> 1) & 1;
    h.m_bTwoPointScaling = (flags >> 2) & 1;
    h.m_nDisplayFormat = in.Byte();
    // Uses one byte, or two when the value is kept: a first byte of 3 gives 0, and a first byte of
    // 4 gives the next byte.
    h.m_nPointsPerDiv = in.Byte() % 3 == 0 ? 0 : in.Byte();
    h.m_nSampleIntervalIndex = in.Byte();
    h.m_nTimeBaseIndex[0] = in.Byte();
    h.m_nUnitBlocks = in.Byte() % 3;
    h.m_Unit.m_nVertDivisions = in.Byte() % 3 == 0 ? 0 : 10;
    // ch lies in 0 to 31 and gps in 240 to 287, so blocks are filled both low and high in the
    // channel numbering.
    const int ch = in.Byte() % 32;
    const int gps = 240 + in.Byte() % 48;

    FillHeadBlocks(h, in);
    // Channels ch, gps and 0 get both channel blocks and are marked stored with a second block;
    // when ch is 0 that slot is filled twice and the later bytes stay.
    for (int k : {ch, gps, 0}) {
        in.Fill(h.m_ChBlock[k].data(), 512);
        in.Fill(h.m_ChBlock2[k].data(), 512);
        h.m_bChStored[k] = h.m_bChBlock2[k] = 1;
        h.m_AnalogCh[k].m_nScalingMode = flags >> 6;
        // The input type is kept to 0 to 8 because it then indexes m_nInputTable.
        h.m_AnalogCh[k].m_nInputType = in.Byte() % 9;
        h.m_AnalogCh[k].m_nInputSel = in.Byte() % 10;
        h.m_AnalogCh[k].m_nInputTable[h.m_AnalogCh[k].m_nInputType] = in.Byte();
    }
    // Pulse slots are taken modulo 16, so ch 20 fills pulse slot 4.
    in.Fill(h.m_PulseBlock[ch % 16].data(), 512);
    in.Fill(h.m_PulseBlock2[ch % 16].data(), 512);
    h.m_bPulseStored[ch % 16] = h.m_bPulseBlock2[ch % 16] = 1;
    h.m_PulseCh[ch % 16].m_nPulseMode = in.Byte() % 3;
    h.m_PulseCh[ch % 16].m_nPulseRangeIndex[0] = in.Byte();
    h.m_PulseCh[ch % 16].m_nPulsesPerRev = in.Byte() % 2;
    in.Fill(h.m_LogicBlock[ch].data(), 512);
    in.Fill(h.m_LogicBlock[0].data(), 512);
    h.m_bLogicBlock[ch] = 1;
    for (int k = 0; k < 4; ++k) {
        in.Fill(h.m_XBlock[k].data(), 512);
        h.m_bXBlock[k] = in.Byte() & 1;
    }
    in.Fill(h.m_FBlock[0].data(), 512);
    h.m_bFBlock[0] = 1;
    in.Fill(h.m_VBlock[0].data(), 512);
    h.m_bVBlock[0] = 1;
    in.Fill(h.m_Header2048, sizeof h.m_Header2048);
    // An information chunk: its head, then the input as a chain of sections.
    std::memcpy(h.m_LwbbInfo[0], "LWBBWINF", 8);
    // At most 8192 bytes of the raw input, taken from its first byte rather than the reader's
    // position, go in after the chunk's first 32 bytes.
    const std::size_t chunk = size < 8192 ? size : 8192;
    // Skipped for an empty input, whose data pointer memcpy must not be given.
    if (chunk > 0)
        std::memcpy(h.m_LwbbInfo[0] + 32, data, chunk);
    // Also place the input at the very end of the image, so a walk runs into its edge.
    if (chunk > 0)
        std::memcpy(h.m_LwbbInfo[0] + lm::header::kLwbbInfoSize - chunk, data, chunk);
    h.m_nLwbbInfoCount = in.Byte() % 3;
    // Every 37th axis entry is set: indexes 0, 37, 74, 111, 148, 185, 222 and 259.
    for (int k = 0; k < 288; k += 37)
        h.m_nLwbbChAxis[k] = in.Byte();

    // The record-wide accessors take no channel and run once on the filled record.
    h.GetSampleInterval();
    h.GetStoredTimePerDiv();
    h.GetSamplesPerDiv();
    for (DWORD s = 0; s < 5; ++s)
        h.GetWaveDivideNum(s);
    h.GetTriggerFraction();
    h.GetDataCount();
    h.GetDataCountDifference();
    h.IsSizeLoadable();
    h.GetHeaderSize();
    h.GetFileCategory();
    h.HasFlaggedChannel();
    h.IsHeaderSwitchOn();
    h.GetTimePrecision();
    h.GetAnalogChannelCount(0);
    h.GetAnalogChannelCount(1);
    h.GetLogicChannelCount();
    h.GetAxisDivNum();
    h.GetMachineSubText();
    h.GetRecordTimeSeconds(0);
    h.GetRecordTimeRatio();
    h.FormatSectionRateText(1);
    h.GetSampleCountFromSection();
    h.GetTriggerDateTime();
    h.GetWaveSectionA(0, 0);
    h.GetWaveSectionB(1, 1);
    for (int n = 0; n < 3; ++n) {
        h.CountChannelsOfGroup(n);
        h.CountLogicBitsOfGroup(n);
        h.FindChannelOfGroup(n, 1);
        h.FindLogicOfGroup(n, 2);
        h.FindPulseOfGroup(n, 0);
        h.FindAssignedOfGroup(n, 0);
    }
    // ch and gps are the filled channels; -1, 287 and 288, 300, 416, 511 and 512, and 70000 probe
    // the edges and far beyond them.
    for (int c : {ch, gps, -1, 287, 288, 300, 416, 511, 512, 70000})
        AskChannel(h, c);
    return 0;
}
