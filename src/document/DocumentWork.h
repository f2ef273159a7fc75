#pragma once
// CDocumentWork: a worker thread that reads a document's mapping and header, registered
// against the document for as long as the thread may run. Its owner keeps it on the stack
// from before the thread starts until after it has ended. A close of the document (its
// OnCloseDocument, or its destruction) first asks every worker registered against it to stop,
// through the stop function given here (the flag its scans poll), and waits for each thread's
// end; only then do the mapping and the header go. The owner's wait loop is what lets a close
// happen meanwhile: after it, the owner asks DocumentClosed() and, when it is true, touches
// nothing of the document (nor of its views, which go before it).
//
// User-interface thread only: the registration, the close and the owner's loop all run there.
#include <functional>

class CLmtrDoc;
class CWinThread;

class CDocumentWork {
public:
    // doc may be null: nothing is registered. stop must stay callable while this lives.
    CDocumentWork(const CLmtrDoc* doc, CWinThread& worker, std::function<void()> stop);
    ~CDocumentWork();
    CDocumentWork(const CDocumentWork&) = delete;
    CDocumentWork& operator=(const CDocumentWork&) = delete;

    // The document closed while the work was registered; the worker has ended then.
    bool DocumentClosed() const { return m_closed; }

private:
    friend void EndDocumentWork(const CLmtrDoc* doc);

    const CLmtrDoc* m_doc;
    CWinThread& m_worker;
    std::function<void()> m_stop;
    bool m_closed = false;
};

// The document's close and destruction call it before they let go of the mapping: every
// worker registered against doc is told to stop, then each is waited for.
void EndDocumentWork(const CLmtrDoc* doc);
