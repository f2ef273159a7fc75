#pragma once
// The header lines of a text conversion (CSV or TXT): title block, channel table, event
// marks and the column titles, written before the sample rows. The channel table and the
// titles come from the conversion's column list (CsvColumns.h), so they agree with the
// rows cell for cell. Cells are quoted; a quote inside a cell is doubled. UI thread.
#include "platform/base/CString.h"

class CArchive;
class CWaveHeadInfo;

// All four sections, as CWaveHeadInfo::WriteTextHeader does once the writers are
// registered (RegisterConvertWriters).
void WriteTextHeaderLines(CWaveHeadInfo& head, CArchive& ar);
void WriteTextEventMarks(const CWaveHeadInfo& head, CArchive& ar);
// The column title line without its line end (starts with the time title).
CString BuildColumnTitleLine(const CWaveHeadInfo& head);
// The name of a column's channel or bit as the titles and the table show it.
CString CsvChannelName(const CWaveHeadInfo& head, int ch);
