/*
 * Builds the clipboard text of a logging list from callbacks, so the list control and tests share
 * one routine: separators and line breaks come from string resources, and rows come from the
 * source's row walker.
 */
#include "views/logging/LoggingListText.h"

#include "platform/base/StringTable.h"

namespace logging {

CString ListSeparator(int kind) {
    if (kind == 0)
        return LoadStringResource(15149);
    if (kind == 1)
        return LoadStringResource(15150);
    return CString();
}

CString BuildListText(const ListTextSource& source, int separatorKind) {
    const CString sep = ListSeparator(separatorKind);
    const CString lineBreak = LoadStringResource(15148);
    CString text;
    for (int c = 0; c < source.columns; ++c) {
        if (c > 0)
            text += sep;
        CString t = source.title(c);
        text += t.TrimRight();
    }
    text += lineBreak;
    // Without a row walker the text is the title line alone.
    if (!source.forEachRow)
        return text;
    source.forEachRow([&](std::int64_t row) {
        for (int c = 0; c < source.columns; ++c) {
            if (c > 0)
                text += sep;
            CString t = source.cell(row, c);
            text += t.TrimRight();
        }
        text += lineBreak;
    });
    return text;
}

} // namespace logging
