// Feeds arbitrary header blocks to the identification, information-text, range,
// setting-text, display-range and used-channel accessors of CWaveHeadInfo. The first
// input bytes choose the family, model family, function and a few record values; the
// input then fills the raw slots those accessors read (first and second block, channel,
// pulse, logic, "HX", "HB*", unit-group and name blocks and the 2048-byte header). Every
// accessor is asked about ordinary and hostile channel numbers; any read outside a block
// or table is a finding.
#include <cstddef>
#include <cstdint>

#include "HeaderFuzzInput.h"

namespace {

// Calls the text, range, filter, scaling, used-channel and data-position accessors with ch and
// drops the results, so only an out-of-range read would show. ParseMagnification takes no channel
// and is asked on each call with fresh outputs m and d.
void AskChannel(const CWaveHeadInfo& h, int ch) {
    int m = 0, d = 0;
    h.GetUnitModelText(ch);
    h.GetUnitType(ch);
    h.GetInputModeName(ch);
    h.GetRangeName(ch, true);
    h.GetRangePerDiv(ch);
    h.GetBitText(ch);
    h.GetCountsPerDiv(ch);
    h.GetChannelBaseCode(ch);
    h.GetSectionResolution(ch);
    h.CalcChannelResolution(ch);
    h.CalcZeroOffset(ch);
    h.GetCode8CountBase(ch);
    h.GetPulseCountsPerDiv(ch);
    h.GetLpfText(ch);
    h.GetAafText(ch);
    h.GetDigitalFilterText(ch);
    h.GetCouplingText(ch);
    h.GetProbeRatio(ch);
    h.GetProbeText(ch);
    h.GetVernierText(ch);
    h.GetInvertText(ch);
    h.GetScalingTextFromHeader(ch);
    h.GetScalingValue1FromHeader(ch);
    h.GetScalingValue2FromHeader(ch);
    h.GetScalingValue1Text(ch);
    h.GetScalingUnitFromHeader(ch);
    h.GetPulseRangeText(ch, true);
    h.GetPulseScalingValue1FromHeader(ch);
    h.GetPulseScalingUnit(ch);
    h.GetPulseUnitTextFromHeader(ch);
    h.GetVariableUpper(ch);
    h.GetVariableLower(ch);
    h.GetZeroPositionText(ch);
    h.GetZeroPositionPercent(ch);
    h.GetZeroPosition(ch);
    h.GetPulseVariableUpper(ch);
    h.GetPulseZeroPosition(ch);
    h.GetPulseZeroPositionPercent(ch);
    h.IsChannelUsed(ch);
    h.IsLogicChannelUsed(ch, true);
    h.IsLogicBitUsed(ch);
    h.IsPulseChannelUsed(ch);
    h.IsCalcResultChannel(ch);
    h.GetChannelDataCount(ch);
    h.GetLogicDataCount(ch);
    h.ChannelToDataIndex(ch);
    h.LogicToDataIndex(ch);
    h.GetChannelDataWidth(ch);
    h.GetLogicUsedPosition(ch);
    h.GetChannelCalcText(0, ch);
    h.GetPulseModeCode(ch);
    h.GetSourceDateText(ch);
    h.GetCalcOrInputText(0, ch, true);
    h.GetInputModeText(0, ch, true);
    h.GetRangeText(0, ch, true);
    h.GetScalingModeText(0, ch, true);
    h.GetScalingGainText(0, ch, true);
    h.GetPulseModeText(0, ch);
    h.GetPulseRangeColumnText(0, ch, true);
    h.GetPulseScalingGainText(0, ch, true);
    h.GetPulseScalingOffsetText(0, ch, true);
    h.GetFilterText(0, ch);
    h.GetPercentText(0, ch);
    h.GetChannelSettingLine(0, ch);
    h.GetPulseSettingLine(0, ch);
    h.GetSavedAnalogText(ch);
    h.ParseMagnification(m, d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader in(data, size);
    CWaveHeadInfo& h = FreshFuzzRecord(in);
    // Flag bits: 0 app file, 1 length in samples, 2 layout read. Bit 3 forces a zero data count,
    // and otherwise the count is the next byte times 1000 (7 gives 7000). Bits 4 and 5 force the
    // analog and logic counts to 0xFFFFFFFF, the largest 32-bit value.
    const BYTE flags = in.Byte();
    h.m_bAppFile = flags & 1;
    h.m_bLengthInSamples = (flags >> 1) & 1;
    h.m_bLwbbLayoutRead = (flags >> 2) & 1;
    h.m_nDataCount = (flags & 8) ? 0 : in.Byte() * 1000u;
    h.m_nAnalogCount = (flags & 16) ? 0xFFFFFFFFu : in.Byte();
    h.m_nLogicCount = (flags & 32) ? 0xFFFFFFFFu : in.Byte();
    h.m_nPulseCount = in.Byte();
    // The per-unit counts stay in 0 to 3 and 0 to 2, with zero included.
    h.m_nAppChPerUnit = in.Byte() % 4;
    h.m_nAppLogicPerUnit = in.Byte() % 3;
    h.m_nSampleIntervalIndex = in.Byte();
    h.m_Unit.m_nFilterSetting = in.Byte();
    const int ch = in.Byte() % 32;
    // high lies in 240 to 287, alongside ch in 0 to 31.
    const int high = 240 + in.Byte() % 48;
    for (int k : {ch, high, 0}) {
        // Unlike the scaling mode, the input type, thermocouple type and filter index take any
        // byte, so out-of-range codes reach the accessors that look them up.
        h.m_AnalogCh[k].m_nInputType = in.Byte();
        // The input-table slot written is k % 10: ch 25 writes slot 5 and high 287 writes slot 7.
        h.m_AnalogCh[k].m_nInputTable[k % 10] = in.Byte();
        h.m_AnalogCh[k].m_nThermocoupleType = in.Byte();
        h.m_AnalogCh[k].m_nScalingMode = in.Byte() % 5;
        h.m_AnalogCh[k].m_nFilterIndex = in.Byte();
        h.m_nLwbbChAxis[k] = in.Byte();
    }
    h.m_PulseCh[ch % 16].m_nPulseMode = in.Byte() % 3;
    h.m_PulseCh[ch % 16].m_nPulseRangeIndex[0] = in.Byte();
    h.m_PulseCh[ch % 16].m_nPulsesPerRev = in.Byte();
    // Exactly one of the four axis-data flags is set, chosen by the byte modulo 4.
    h.m_bLwbbAxisData[in.Byte() % 4] = 1;

    FillHeadBlocks(h, in);
    in.Fill(h.m_AppNameBlock[0].data(), 512);
    in.Fill(h.m_PModelBlock.data(), 512);
    for (int k : {ch, high, 0}) {
        in.Fill(h.m_ChBlock[k].data(), 512);
        in.Fill(h.m_ChBlock2[k].data(), 512);
        h.m_bChStored[k] = 1;
        // The second channel block is flagged present only on an odd byte, so the accessors meet
        // both layouts.
        h.m_bChBlock2[k] = in.Byte() & 1;
    }
    in.Fill(h.m_PulseBlock[ch % 16].data(), 512);
    in.Fill(h.m_PulseBlock2[ch % 16].data(), 512);
    h.m_bPulseStored[ch % 16] = 1;
    h.m_bPulseBlock2[ch % 16] = in.Byte() & 1;
    // Logic block ch is always flagged, while the pulse and second blocks depend on a byte.
    in.Fill(h.m_LogicBlock[ch].data(), 512);
    h.m_bLogicBlock[ch] = 1;
    for (int k = 0; k < 4; ++k) {
        in.Fill(h.m_XBlock[k].data(), 512);
        h.m_bXBlock[k] = in.Byte() & 1;
        in.Fill(h.m_BaBlock[k].data(), 512);
        h.m_bBaBlock[k] = in.Byte() & 1;
        in.Fill(h.m_BlBlock[k].data(), 512);
        h.m_bBlBlock[k] = in.Byte() & 1;
    }
    // V blocks are filled at indexes 0 to 4 and 14 to 16, each flagged present on an odd byte.
    for (int k : {0, 1, 2, 3, 4, 14, 15, 16}) {
        in.Fill(h.m_VBlock[k].data(), 512);
        h.m_bVBlock[k] = in.Byte() & 1;
    }
    in.Fill(h.m_Header2048, sizeof h.m_Header2048);

    // Record-wide identification, time, trigger and saved-channel texts are asked once on the
    // filled record.
    h.GetModelCodeText();
    h.GetModelNumber();
    h.GetModelFamilyByName();
    h.GetModelFamily();
    h.GetModelName(true);
    h.GetRomVersionNumber();
    h.GetFunctionCode();
    h.GetFunctionText(true);
    h.GetShotText(true, true, true);
    h.GetTriggerTimeText(true, true, true);
    h.GetTriggerTimeFullText(true, true);
    h.GetTimePerDivText();
    h.GetTriggerModeText();
    h.GetTriggerSourceText();
    h.GetPreTriggerText();
    h.GetExternalTriggerText(false);
    h.GetTriggerSettingText();
    h.GetTimerStartText();
    h.GetTimerStopText();
    h.GetTimerIntervalText();
    // The field number passed is a raw byte from 0 to 255.
    h.IsRecordFieldSet(in.Byte());
    h.GetJudgementText();
    h.GetPointsPerDiv();
    h.GetDataLength();
    h.GetTimePerDiv();
    h.GetSampleIntervalFromText();
    h.CountUsedPulseChannels();
    h.CountUsedLogicChannels();
    h.GetLoggerIntervalText();
    h.GetShotDivText();
    h.GetSavedLogicText();
    h.GetSavedPulseText();
    h.GetSavedCalcText();
    h.GetSavedWaveCalcText();
    h.GetSavedGpsText();
    h.HasUsedChannel();
    h.HasUsedLogicChannel();
    h.GetNthUsedChannel(3);
    h.GetNthUsedLogic(2, true);
    h.HasSpecialUnit();
    h.HasGpsData();
    h.CountPulseSlotChannels();
    // ch and high are filled; -1 and -70000, 15 and 16, 255 and 256, 271, 287 and 288, 511 and
    // 512, and 70000 probe both signs and the borders around them.
    for (int c : {ch, high, -1, 15, 16, 255, 256, 271, 287, 288, 511, 512, 70000, -70000})
        AskChannel(h, c);
    return 0;
}
