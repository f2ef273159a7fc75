#pragma once
// The conversion drivers: they take a ConvertOptions request, check that the record can
// give the chosen output at all (a refusal creates no file), apply the request to the
// header record (range, thinning, time notation, each channel's output flag), open the
// output, show the progress and let the writers fill it. An output is written under a
// temporary name beside its target and takes the name only when it is whole: any file error
// is reported with its message once the temporary is gone, and the file of that name stays
// as it was. A target that cannot be replaced so (a folder without create rights, another
// user's file, a file with further links) is written in place, cut once its new bytes
// start: a file error after that leaves it cut short, and the message says so. Cancel keeps
// the rows written so far in a well-formed file. Every driver runs on the UI thread; every
// caller passes record 0.
#include <functional>

#include "document/ConvertOptions.h"
#include "platform/base/Types.h"

class CLmtrDoc;
class CWaveHeadInfo;

// Installs the text-header writer and the row writers into the document's store path,
// for a store that does not go through DoCsvConvert (which installs them for its own
// run and puts back what was there).
void RegisterConvertWriters();

// Text (CSV with the list separator, TXT with blanks or tabs: the app's separator).
bool DoCsvConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record = 0, CWaveHeadInfo* head = nullptr,
                  bool showErrors = true);
// COMTRADE: the configuration at the output path, the data beside it with extension "dat".
bool DoComtradeConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record = 0, CWaveHeadInfo* head = nullptr,
                       bool showErrors = true);
// Binary sub-range extract of codes 1, 2 and 11 (opts' start..end).
bool DoExtractBinaryFile(CLmtrDoc& doc, const ConvertOptions& opts, UINT record = 0, CWaveHeadInfo* head = nullptr,
                         bool showErrors = true);
// NMEA sentences and KML placemark of a code-14 record with GPS data.
bool DoNmeaConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record = 0, CWaveHeadInfo* head = nullptr,
                   bool showErrors = true);
bool DoKmlConvert(CLmtrDoc& doc, const ConvertOptions& opts, UINT record = 0, CWaveHeadInfo* head = nullptr,
                  bool showErrors = true);
// Converts opts' source file to text on `doc`, a fresh document that no view shows:
// every stored channel, whatever the request's channel lists held.
bool BatchConvertFile(CLmtrDoc& doc, ConvertOptions& opts, bool showErrors);
// Rewrites the header of the record's waveform file from its header record.
// storeViewSettings (may be empty) lets the active view put its display settings into
// the header first when withVariable is set. True when the header was written; a failure
// is reported, and the record's title, comments, units and scaling then go back to what
// the file holds (the caller redraws what shows them).
bool OverwriteWaveHeader(CLmtrDoc& doc, UINT record, bool withVariable,
                         const std::function<void(CWaveHeadInfo&)>& storeViewSettings = {});

// Applies the request to the header record: output flags (pulses only when asked),
// progress position and the range/thinning/notation that the writers read.
void ApplyConvertRequest(CLmtrDoc& doc, CWaveHeadInfo& head, const ConvertOptions& opts, bool withChannels,
                         bool withPulses);
