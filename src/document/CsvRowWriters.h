#pragma once
// The sample rows of a text conversion: one row per converted sample, the time cell and
// then the value cells of the conversion's column list (CsvColumns.h), read in place from
// the document's mapping through its sample readers. Every data-format code with rows
// uses this one writer: the families differ in where a value lies, which the readers
// know, not in how a row is written. Rows are thinned by plain decimation, the wait
// dialog steps every 1000 rows and Cancel is looked at then. UI thread.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CArchive;
class CLmtrDoc;
class CWaveHeadInfo;

// The row writer in the document's dispatch shape. Sets doc.m_bConvertCancelled when the
// user confirms Cancel (the rows so far stay) and doc.m_bConvertFailed when the output fails
// (the file's CFileException then goes on to the caller, which tells it) or the work must
// end without asking (nothing shown, nothing kept).
void SerializeStoreRows(CLmtrDoc& doc, CArchive& ar, CWaveHeadInfo& head, const BYTE* data);

// The message of an output's failure in any writer: the file error's (20118 for a full
// disk). The drivers show it once the output is dropped, followed by the sentence of a
// target cut short (FileWriteMessage.h).
class CFileException;
CString ConvertFileErrorText(const CFileException& e);
