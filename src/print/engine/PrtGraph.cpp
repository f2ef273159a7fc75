/*
 * Sets up layout jobs, picks the template source and answers view and header queries for the
 * layout code. BeginJob has to run before a job lays anything out. It copies the user settings
 * into the job copy, resets the gauge slots of both pages, the pagination state and the X-Y gauge
 * sizes, and then adjusts the print range. A template comes either from a file read whole into
 * memory or from a built-in text chosen by family key and index. Every view query goes through
 * ActiveView, which returns the copy held by an ActiveViewHold while one is alive and otherwise
 * asks the view source again.
 */
#include "print/engine/PrtGraph.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "header/WaveHeadInfo.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "print/engine/TemplateText.h"




std::array<PrintGaugeSlot, kMaxVtBlocks>& CPrtGraph::GaugeSlots(int page) {
    // About 3 MB for both pages: made when a job first needs them, not with the engine.
    auto& slots = m_slots[page];
    // The array is allocated on the first call for a page; later calls return that same array.
    if (!slots)
        slots = std::make_unique<std::array<PrintGaugeSlot, kMaxVtBlocks>>();
    return *slots;
}

void CPrtGraph::BeginJob() {
    *m_job = m_settings;
    for (int page = 0; page < 2; ++page)
        for (PrintGaugeSlot& slot : GaugeSlots(page)) {
            slot.valid = 0;
            // Every slot's gauge limit starts again from the job's MaxVGaugeCount, so a limit
            // lowered during one job does not carry into the next.
            slot.gaugeLimit = m_job->MaxVGaugeCount;
        }
    m_pagination = Pagination{};
    m_fitExact = false;
    m_paginated = false;
    m_xGaugeHeights.assign(m_xyGraphCount, -2);
    m_yGaugeWidths.assign(m_xyGraphCount, -2);
    // This runs last because it changes the job copy that was just made.
    AdjustPrintRange();
}

// --- template source ----------------------------------------------------------------------------

bool CPrtGraph::SelectBuiltinTemplate(int kind) {
    const PrintSettings& s = *m_job;
    // A template file takes precedence, and the built-in family key is then never built.
    if (s.UseTemplateFile)
        return ReadTemplateFile();
    TemplateFamilyKey key;
    key.portrait = s.Portrait != 0;
    key.a3 = m_paperA3;
    if (m_header) {
        key.groupA = IsTemplateModelGroup(static_cast<int>(m_header->m_nModelFamily));
        const CString model = m_header->GetModelNumber();
        // The wide key needs both one of the two model strings and a 24-division axis; either one
        // alone leaves it false.
        key.wide = (model == CString("5541") || model == CString("QJ5541")) && m_header->GetAxisDivNum() == 24;
    }
    // For example, kind 1 uses PrtTemplate, kind 2 uses PrtTemplateXY, and any other kind uses
    // built-in index 0.
    const int index = kind == 1 ? s.PrtTemplate : kind == 2 ? s.PrtTemplateXY : 0;
    SetTemplateText(GetBuiltinTemplate(TemplateFamilyIndex(key), index));
    return true;
}

bool CPrtGraph::ReadTemplateFile() {
    CFile file;
    CFileException error;
    if (!file.Open(m_job->TemplateFilePath, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        AfxMessageBox(error.GetErrorMessage(), MB_ICONEXCLAMATION);
        m_error = kPrintOk;  // the file error had its own message
        return false;
    }
    ULONGLONG length = 0;
    try {
        length = file.GetLength();
    } catch (const CFileException&) {
        m_error = kPrintFileAccess;
        return false;
    }
    std::string text;
    try {
        // A length too large to allocate throws here and is reported as kPrintMemory instead of
        // escaping.
        text.resize(static_cast<size_t>(length));
    } catch (const std::exception&) {
        m_error = kPrintMemory;
        return false;
    }
    try {
        size_t done = 0;
        while (done < text.size()) {
            // Each Read is capped at 1 << 30 bytes so the count fits a UINT; a 3 GiB file takes
            // three reads.
            const UINT chunk = static_cast<UINT>(std::min<size_t>(text.size() - done, 1u << 30));
            const UINT n = file.Read(text.data() + done, chunk);
            // A zero-byte read ends the loop early, and the resize below trims the text to the
            // bytes actually read.
            if (n == 0)
                break;
            done += n;
        }
        text.resize(done);
    } catch (const CFileException& e) {
        // After a failed read no template is left, so the job prints nothing.
        ClearTemplate();
        AfxMessageBox(e.GetErrorMessage(), MB_ICONEXCLAMATION);
        m_error = kPrintOk;
        return false;
    }
    SetTemplateText(std::move(text));
    return true;
}

// --- the active view ----------------------------------------------------------------------------

const PrintViewState* CPrtGraph::ActiveView() const {
    // While a hold is active, the held copy (or null) is returned even if the source's view has
    // since changed.
    if (m_viewHeld)
        return m_heldHasView ? &m_heldView : nullptr;
    return m_views ? m_views->GetActivePrintView() : nullptr;
}

// Only the outermost hold takes the snapshot; nested holds do nothing, so one copy lasts for the
// whole step.
CPrtGraph::ActiveViewHold::ActiveViewHold(CPrtGraph& engine) : m_engine(engine), m_outer(!engine.m_viewHeld) {
    if (!m_outer)
        return;
    const PrintViewState* v = engine.ActiveView();
    engine.m_heldHasView = v != nullptr;
    if (v)
        engine.m_heldView = *v;
    engine.m_viewHeld = true;
}

CPrtGraph::ActiveViewHold::~ActiveViewHold() {
    if (!m_outer)
        return;
    // Only the outermost hold releases the copy, and ActiveView then goes back to querying the
    // source.
    m_engine.m_viewHeld = false;
    m_engine.m_heldHasView = false;
    m_engine.m_heldView = PrintViewState();
}

const PrintViewState* CPrtGraph::GetMainActiveWaveView() const {
    const PrintViewState* v = ActiveView();
    return v && v->kind == PrintViewState::TimeAxis ? v : nullptr;
}

const PrintViewState* CPrtGraph::GetMainActiveXyView() const {
    const PrintViewState* v = ActiveView();
    return v && v->kind == PrintViewState::Xy ? v : nullptr;
}

namespace {
const PrintDisplayItem* FindItem(const std::vector<PrintDisplayItem>* table, int channel) {
    if (!table)
        return nullptr;
    // Linear search that stops at the first item whose channel equals the key; a duplicate channel
    // returns the first entry.
    for (const PrintDisplayItem& item : *table)
        if (item.channel == channel)
            return &item;
    return nullptr;
}
} // namespace

const PrintDisplayItem* CPrtGraph::FindViewAnalogItem(int channel) const {
    const PrintViewState* v = ActiveView();
    return FindItem(v ? &v->analog : nullptr, channel);
}
const PrintDisplayItem* CPrtGraph::FindViewPulseItem(int channel) const {
    const PrintViewState* v = ActiveView();
    return FindItem(v ? &v->pulse : nullptr, channel);
}
const PrintDisplayItem* CPrtGraph::FindViewLogicItem(int channel) const {
    const PrintViewState* v = ActiveView();
    return FindItem(v ? &v->logic : nullptr, channel);
}

const PrintXyGraph* CPrtGraph::GetXyViewGraphSetting(int n) const {
    const PrintViewState* v = GetMainActiveXyView();
    // Returns null when there is no X-Y view or when n is outside 0 to 15.
    if (!v || n < 0 || n >= 16)
        return nullptr;
    return &v->xyGraphs[n];
}

CString CPrtGraph::GetActiveDocumentTitle() const {
    const PrintViewState* v = ActiveView();
    return v && v->hasDocument ? v->documentTitle : CString();
}

// The item's graph number for the screen split that the layout index matches; 1 otherwise.
int CPrtGraph::ActiveGraphNumber(const PrintDisplayItem& item) const {
    const int t = m_job->PrtTemplate;
    // PrtTemplate 1 to 4 selects graph[0] to graph[3], and the result is 1-based: template 3 with
    // graph[2] = 5 gives 6.
    return t >= 1 && t <= 4 ? item.graph[t - 1] + 1 : 1;
}

// --- header facts -------------------------------------------------------------------------------

bool CPrtGraph::IsExtendedAxis() const { return m_header && m_header->GetAxisDivNum() == 24; }
bool CPrtGraph::IsWideModel() const { return IsExtendedAxis(); }

int CPrtGraph::GetPointsPerDivision() const {
    // Data kind 6 gives 100 points per division regardless of the header; a missing header or a
    // non-positive value also gives 100.
    if (m_printDataKind == 6)
        return 100;
    const int p = m_header ? static_cast<int>(m_header->GetPointsPerDiv()) : 100;
    return p > 0 ? p : 100;
}

double CPrtGraph::GetSampleInterval() const {
    const double d = m_header ? m_header->GetSampleInterval2() : 1.0;
    // A zero, negative, NaN or infinite interval from the header falls back to 1.0.
    return d > 0 && std::isfinite(d) ? d : 1.0;
}

CString CPrtGraph::GetChannelName(int channel) const {
    if (m_header) {
        const CString name = m_header->GetChannelName(0, channel, 1);
        if (!name.IsEmpty())
            return name;
    }
    CString s;
    // The fallback name is 1-based, so channel 0 prints as CH1.
    s.Format("CH%d", channel + 1);
    return s;
}

CString CPrtGraph::GetPulseChannelName(int channel) const {
    if (m_header) {
        const CString name = m_header->GetPulseChannelName(0, channel, 1);
        if (!name.IsEmpty())
            return name;
    }
    CString s;
    // The same 1-based fallback applies to pulse channels: channel 0 prints as P1.
    s.Format("P%d", channel + 1);
    return s;
}
