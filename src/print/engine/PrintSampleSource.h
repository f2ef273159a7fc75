#pragma once
// The sample callbacks of printed traces: for every sample layout of a waveform file
// (PrintDataKind 0 to 8) a family of plain functions that read one channel's values, ranges
// and logic bits straight from the document's mapping, and the abort procedures they poll.
// One process-wide PrintSampleSource describes the channel being drawn; the page renderer
// fills it before each trace and hands the callbacks to the plotter with it as context.
// Every read is bounded by the mapped bytes and by the last sample index: a word outside
// reads 0. User-interface thread only; one page is drawn at a time.
#include <cstdint>

#include "print/plot/PlotRecords.h"

class CGraphPlotter;

// Sample layout of the printed file.
enum PrintDataKind : int { kPrintKindWords = 0 };
// 0 raw samples; 1 and 2 envelope pairs (maximum and minimum word per row).
enum PrintDrawMode : int { kDrawRaw = 0, kDrawEnvelope = 1, kDrawEnvelopeRms = 2 };

struct PrintChannelSlot {
    int valueOffset = 0, maxOffset = 0, minOffset = 0;
    int zeroOffset = 0;
    int valueType = 0;
    int unitIndex = 0;
    std::uint32_t bitMask = 0xFFFFFFFFu;
    int bitShift = 0;
};

using PrintAbortProc = int (*)(int arg);

struct PrintSampleSource {
    int rowStride[4] = {};
    // Byte from dataBase on where row 0 of each unit block lies: 0 where the block's rows
    // share the main rows, else the start of the block's own region (the calculation
    // records of a code-11 file follow all main records).
    std::int64_t rowBase[4] = {};
    CGraphPlotter* plotter = nullptr;
    const std::uint8_t* dataBase = nullptr;
    std::int64_t dataSize = 0;    // mapped bytes from dataBase on
    std::int64_t lastIndex = -1;  // sample count - 1
    int drawMode = 0;
    int kind = 0;                 // PrintDataKind of the callbacks in use
    // the current channel
    int valueOffset = 0, maxOffset = 0, minOffset = 0;
    int valueType = 0;
    int unitIndex = 0;
    int zeroOffset = 0;
    std::uint32_t bitMask = 0xFFFFFFFFu;
    int bitShift = 0;
    // the bit of the current logic channel in its word (the document reader's bit; the
    // word is read at maxOffset and, for envelopes, minOffset)
    int logicBit = 0;
    PrintChannelSlot x, y;
    SampleValueFn savedValueCallback = nullptr;
    // abort state
    int abortArg = 0;
    int aborted = 0;
    int abortCounter = 0;
    int cancelRequested = 0;
    PrintAbortProc abortProc = nullptr;

    void LoadSlot(const PrintChannelSlot& s);
};

// The one sample context of the page being drawn.
PrintSampleSource& GetPrintSampleSource();
// Clears the job state (data, channel, abort state) and keeps the plotter.
void ResetPrintSampleSource();

struct PrintCallbacks {
    SampleValueFn value = nullptr;
    SampleRangeFn range = nullptr;
    LogicStateFn logicBit = nullptr;
    LogicRangeFn logicRange = nullptr;
};
// The analog and logic callbacks of a kind; any kind outside 1..8 takes kind 0's.
PrintCallbacks GetPrintCallbacks(int kind);
// The pulse callbacks, the same for every kind.
PrintCallbacks GetPrintPulseCallbacks();
// Read the X or the Y slot into the current channel, then the saved value callback.
double CallWithXChannel(void* context, std::int64_t index);
double CallWithYChannel(void* context, std::int64_t index);

// True when every sample of the current channel lies inside its row (row layouts) and a
// logic channel's bit lies in its word: a channel that fails is not drawn.
bool PrintChannelFitsRow(const PrintSampleSource& s, bool logic);
// True when the current channel's samples 0..lastIndex all lie in the mapped data (whole
// rows, or the channel's run in a channel-contiguous layout): a mapping shorter than the
// header's sample count says is a damaged file, not a trace that drops to 0.
bool PrintChannelInData(const PrintSampleSource& s, bool logic = false);

// --- abort procedures ---------------------------------------------------------------------------
// Each clears `aborted` and looks at the user only on every 100th call.
int PrinterAbortProc(int arg);
int PreviewAbortProc(int arg);
int MetafileAbortProc(int arg);

// What the abort procedures ask of the user interface, installed by the application:
// printing: false once Cancel was pressed in the printing box; preview: true when Esc was
// pressed during the page (it dispatches nothing: a preview page is drawn inside the
// preview's paint); metafiles: pumps pending events, false when the application is ending.
// Without a hook nothing is asked.
struct PrintAbortHooks {
    bool (*printerContinue)() = nullptr;
    bool (*previewEscape)() = nullptr;
    bool (*pumpMessages)() = nullptr;
};
void SetPrintAbortHooks(const PrintAbortHooks& hooks);
const PrintAbortHooks& GetPrintAbortHooks();
