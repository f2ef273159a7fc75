#pragma once
// The sample-row writers of a text conversion, one per data-format code, as the store
// mode of CLmtrDoc::Serialize dispatches to them. The writers belong to the conversion
// code, which registers them here at start-up; a code without a registered writer writes
// no rows. Register before any conversion runs (UI thread).
#include "platform/base/Types.h"

class CArchive;
class CLmtrDoc;
class CWaveHeadInfo;

enum class RowWriterKind {
    Format1,         // code 1 (and 10's layout)
    RealTime5575,    // code 1 with the real-time flag
    Format2,
    Format8,
    Format9,         // block files: gets the start of the mapping, not of the samples
    Format11,
    Format13,
    Format14,
    Format15,
    None,            // codes that write nothing at all
};

// (document, archive, header record, data pointer)
using RowWriter = void (*)(CLmtrDoc& doc, CArchive& ar, CWaveHeadInfo& head, const BYTE* data);

// Which writer a data-format code uses; None for the codes without rows (0, 3 to 7, 10, 12).
RowWriterKind RowWriterKindOf(int dataFormatCode, bool realTime);
// Installs a writer (null removes it) and returns the previous one.
RowWriter SetRowWriter(RowWriterKind kind, RowWriter writer);
RowWriter GetRowWriter(RowWriterKind kind);
