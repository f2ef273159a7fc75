/*
 * Keeps one registered row writer per kind in a file-local table indexed by the enum, and maps
 * data-format codes to kinds; None both sizes the table and stands for having no slot.
 */
#include "document/RowWriters.h"

#include <utility>

namespace {
// Every slot starts null, so a kind that was never registered yields a null writer.
RowWriter g_writers[static_cast<int>(RowWriterKind::None)] = {};
} // namespace

RowWriterKind RowWriterKindOf(int code, bool realTime) {
    switch (code) {
    // Code 1 is the only code that splits on the real-time flag: RowWriterKindOf(1, true) gives
    // RealTime5575.
    case 1: return realTime ? RowWriterKind::RealTime5575 : RowWriterKind::Format1;
    case 2: return RowWriterKind::Format2;
    case 8: return RowWriterKind::Format8;
    case 9: return RowWriterKind::Format9;
    case 11: return RowWriterKind::Format11;
    case 13: return RowWriterKind::Format13;
    case 14: return RowWriterKind::Format14;
    case 15: return RowWriterKind::Format15;
    default: return RowWriterKind::None;
    }
}

RowWriter SetRowWriter(RowWriterKind kind, RowWriter writer) {
    if (kind == RowWriterKind::None)
        return nullptr;
    // Stores the new writer and hands back the old one, so a caller can put it back.
    return std::exchange(g_writers[static_cast<int>(kind)], writer);
}

RowWriter GetRowWriter(RowWriterKind kind) {
    // None has no slot, so it is answered before indexing past the table.
    return kind == RowWriterKind::None ? nullptr : g_writers[static_cast<int>(kind)];
}
