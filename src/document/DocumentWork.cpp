#include "document/DocumentWork.h"

#include <algorithm>
#include <vector>

#include "platform/base/Thread.h"

namespace {
// Never destroyed: a document may close during the program's exit.
std::vector<CDocumentWork*>& Registered() {
    static auto& work = *new std::vector<CDocumentWork*>;
    return work;
}
} // namespace

CDocumentWork::CDocumentWork(const CLmtrDoc* doc, CWinThread& worker, std::function<void()> stop)
    : m_doc(doc), m_worker(worker), m_stop(std::move(stop)) {
    if (m_doc)
        Registered().push_back(this);
}

CDocumentWork::~CDocumentWork() {
    auto& work = Registered();
    work.erase(std::remove(work.begin(), work.end(), this), work.end());
}

void EndDocumentWork(const CLmtrDoc* doc) {
    if (!doc)
        return;
    auto& all = Registered();
    std::vector<CDocumentWork*> ending;
    for (CDocumentWork* w : all)
        if (w->m_doc == doc)
            ending.push_back(w);
    if (ending.empty())
        return;
    all.erase(std::remove_if(all.begin(), all.end(),
                             [doc](const CDocumentWork* w) { return w->m_doc == doc; }),
              all.end());
    // All are told to stop before the first is waited for, so they end together.
    for (CDocumentWork* w : ending) {
        w->m_closed = true;
        w->m_doc = nullptr;
        if (w->m_stop)
            w->m_stop();
    }
    for (CDocumentWork* w : ending)
        w->m_worker.Join();
}
