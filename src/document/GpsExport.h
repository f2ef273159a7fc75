#pragma once
// The GPS exports of data-format code 14: NMEA 0183 sentences (GGA, RMC, VTG) for every
// new fix of the recording, a KML 2.2 document with the trigger position, and the one-line
// position text of the views. Machine formats: numbers always with '.', whatever the
// locale. The GPS words are eight big-endian 32-bit words per sample record, found
// through the header's data slots of kind 8. UI thread.
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/DateTime.h"
#include "platform/base/Types.h"

class CLmtrDoc;
class CWaveHeadInfo;
class COutputBuffer;

struct GpsFix {
    double latitude = 0, longitude = 0, altitude = 0, geoidSeparation = 0, height = 0;
    double course = 0, speedKmh = 0, speedKnots = 0, further = 0;
    double dilution[3] = {};
    int toggle = 0, satellites = 0, quality = 0, twoBit = 0, valid = 0, south = 0, west = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

void ClearGpsFix(GpsFix& fix);
// Decodes the eight words at `words` (32 bytes, big-endian).
void DecodeGpsWords(GpsFix& fix, const BYTE* words);
// The fix's date and time: base + t seconds + bias minutes, rounded to the millisecond
// with the carry taken into the seconds (never 1000 ms).
void GpsTimeToDateTime(GpsFix& fix, const COleDateTime& base, double t, int biasMinutes);
// The sentences without line end, each with its "*hh" checksum.
CString FormatGga(const GpsFix& fix);
CString FormatRmc(const GpsFix& fix);
CString FormatVtg(const GpsFix& fix);
// XOR of the characters after '$' up to '*' or the end; 0 when the text has no '$'.
BYTE NmeaChecksum(const char* sentence);

// Byte position of GPS word 0 in a sample record, or -1 unless the header describes
// exactly eight GPS words in a row.
int FindGpsWords(const CWaveHeadInfo& head);

// The writers. A file error leaves them as the output's CFileException, which the driver
// tells. The NMEA writer looks at the progress every 1000 samples and answers false at a
// confirmed Cancel (doc.m_bConvertCancelled: the sentences so far are kept), at an end of
// the work without asking (nothing is kept), or without GPS words or samples. The KML
// writer's few lines are written without a look: false only without GPS words.
bool WriteNmeaFile(CLmtrDoc& doc, CWaveHeadInfo& head, COutputBuffer& out, int slot);
bool WriteKmlFile(CLmtrDoc& doc, CWaveHeadInfo& head, COutputBuffer& out);

// "time lat N, lon E, 12.3m 45.6km/h" from the header's trigger GPS texts; empty without
// valid GPS data.
CString FormatGpsPosition(const CWaveHeadInfo& head);
// The minutes to add to the local time to get UTC (the time zone's bias).
int LocalTimeBiasMinutes();
