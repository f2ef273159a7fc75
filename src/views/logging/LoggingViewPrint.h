#pragma once
// The logging view's side of its print: what the table prints (the view's mode, notation,
// value format and rows over the document) and the engine's hold on the view for the
// logging print settings dialog's Print and Preview.
#include <cstdint>
#include <vector>

#include "print/engine/LoggingTablePrint.h"
#include "print/engine/PrtGraph.h"

class CLoggingView;
class CLmtrDoc;

namespace logging {

// One printed data column: an analog channel or a logic bit, with its value variant
// (0 maximum, 1 minimum, 2 average, 3 the single value).
struct LoggingPrintColumn {
    bool logic = false;
    int channel = 0;
    int variant = 3;
};

class CLoggingPrintSource : public ILoggingPrintSource {
public:
    // Takes the view's state as it stands; maxMinPrint as the view's tab decides. engine
    // names the channels and the trigger (may be null: plain names).
    CLoggingPrintSource(const CLoggingView& view, const CLmtrDoc& doc, const CPrtGraph* engine);

    std::int64_t RowCount() const override { return m_rows; }
    std::int64_t RowSample(std::int64_t row) const override;
    std::int64_t SampleCount() const override { return m_samples; }
    int DataColumns() const override { return static_cast<int>(m_columns.size()); }
    CString TimeTitle() const override;
    CString ColumnTitle(int column) const override;
    CString TimeText(std::int64_t sample) const override;
    CString CellText(std::int64_t sample, int column) const override;
    bool TimeAtEnd() const override { return m_notation == 3; }
    CString TimeTemplate() const override;
    CString HeaderText() const override;
    CString Title() const override;

    bool IsPaired() const { return m_paired; }
    bool IsMaxMinPrint() const { return m_maxMinPrint; }
    const std::vector<LoggingPrintColumn>& Columns() const { return m_columns; }

private:
    const CLoggingView& m_view;
    const CLmtrDoc& m_doc;
    const CPrtGraph* m_engine;
    int m_notation = 0;
    int m_modeKind = 0;
    int m_step = 1;
    bool m_paired = false;
    bool m_maxMinPrint = true;
    std::int64_t m_rows = 0, m_samples = 0;
    std::vector<LoggingPrintColumn> m_columns;
};

// Registered with the engine while the view lives; forgets itself when the view goes.
class CLoggingPrintLink : public ILoggingPrintView {
public:
    explicit CLoggingPrintLink(CLoggingView* view) : m_view(view) {}
    ~CLoggingPrintLink() override;
    // The view's window goes: the engine forgets the link and the link its view.
    void LetGo();
    void PrintLogging() override;
    void PreviewLogging() override;

    CLoggingView* m_view;
    CPrtGraph* m_engine = nullptr;
    std::unique_ptr<CLoggingPrintSource> m_source;
    // The preview's Print button asks for the framework's print right after the preview ends.
    bool m_previewEnded = false;
};

} // namespace logging
