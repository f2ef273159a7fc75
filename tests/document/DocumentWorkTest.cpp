// A worker thread registered against a document (CDocumentWork) is stopped and waited for by
// every close of the document, before the mapping goes: the worker reads the samples up to
// its last step. A registration that ended before the close is left alone.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "document/DocumentWork.h"
#include "document/LmtrDoc.h"
#include "platform/base/Thread.h"

namespace {

// What the worker shares with the test. The body reads the first sample over and over until
// it is told to stop, then once more: the mapping must still be there for that last read.
struct Reader {
    const CLmtrDoc* doc = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<bool> reading{false};
    std::atomic<bool> stopCalls{false};
    bool mappedAtEnd = false;
    std::uint16_t lastSample = 0;

    static UINT Body(void* param) {
        auto* r = static_cast<Reader*>(param);
        while (!r->stop.load()) {
            r->lastSample = r->doc->GetAnalogRaw(0, 0, 0, 0, 0, true, false);
            r->reading.store(true);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a worker slow to see its flag
        r->mappedAtEnd = r->doc->GetDataBase(0) != nullptr;
        r->lastSample = r->doc->GetAnalogRaw(0, 0, 0, 0, 0, true, false);
        return 0;
    }
};

TEST(DocumentWork, EveryCloseStopsAndWaitsForTheWorkersBeforeTheMappingGoes) {
    doctest::TestHost host;
    host.autoLoad = host.autoSave = false;
    wavefix::Code1Options o;
    o.usedAnalog = "1000000000000000";
    o.dataCount = 100;
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    // The first sample of channel 1, big-endian, at the start of the data records.
    const std::size_t first =
        bytes.size() - static_cast<std::size_t>(wavefix::Code1RecordSize(o)) * o.dataCount;
    bytes[first] = 0x12;
    bytes[first + 1] = 0x34;
    const std::string path = doctest::WriteTemp("work.mem", bytes);
    const struct {
        const char* name;
        bool destroy;
    } closes[] = {{"OnCloseDocument", false}, {"the destructor", true}};
    for (const auto& close : closes) {
        SCOPED_TRACE(close.name);
        auto doc = std::make_unique<CLmtrDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
        ASSERT_EQ(doc->GetAnalogRaw(0, 0, 0, 0, 0, true, false), 0x1234);
        {
            // Ended before the close: the close must not reach it.
            CWinThread idle([](void*) -> UINT { return 0; }, nullptr);
            const CDocumentWork done(doc.get(), idle,
                                     [] { ADD_FAILURE() << "an ended registration was stopped"; });
        }
        Reader r;
        r.doc = doc.get();
        CWinThread worker(&Reader::Body, &r);
        const CDocumentWork work(doc.get(), worker, [&r] {
            r.stopCalls.store(true);
            r.stop.store(true);
        });
        ASSERT_TRUE(worker.CreateThread());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r.reading.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(r.reading.load());
        EXPECT_FALSE(work.DocumentClosed());
        if (close.destroy)
            doc.reset();
        else
            doc->OnCloseDocument();
        EXPECT_TRUE(r.stopCalls.load());
        EXPECT_TRUE(worker.HasEnded());
        EXPECT_TRUE(work.DocumentClosed());
        EXPECT_TRUE(r.mappedAtEnd);
        EXPECT_EQ(r.lastSample, 0x1234);
    }
}

} // namespace
