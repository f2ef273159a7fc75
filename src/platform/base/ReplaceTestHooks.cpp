/*
 * Holds the test switches as process-wide state: the write limit and the two identity-call errors
 * in atomics, the rename refusals in a list under a mutex, and the hard-link switch in an atomic
 * flag. CReplaceFile's static setters store into this state, and the replace:: functions read it
 * back for the write layer. RenameRefused counts every call it gets, so call order matters: a
 * refusal from attempt n lets n-1 renames through first.
 */
#include "platform/base/ReplaceTestHooks.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/base/ReplaceFile.h"

namespace {

// -1 means no limit; SetWriteLimit turns any negative value into -1.
std::atomic<std::int64_t> g_writeLimit{-1};
// Indexed by IdentityCallKind; 0 means the call is not made to fail.
std::atomic<int> g_identityFailures[2] = {0, 0};

// The tests' hooks: renames onto a path refused from their n-th attempt on; a file system
// taken to have no hard links.
class CTestHooks {
public:
    // An empty path clears every refusal. A second refusal for the same path replaces the first
    // and restarts its count. A fromAttempt below 1 counts as 1.
    void RefuseRename(const CString& path, int fromAttempt) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (path.IsEmpty()) {
            m_refusals.clear();
            return;
        }
        m_refusals.erase(std::remove_if(m_refusals.begin(), m_refusals.end(),
                                        [&](const Refusal& r) { return r.path == path; }),
                         m_refusals.end());
        m_refusals.push_back({path, std::max(fromAttempt, 1), 0});
    }
    bool RenameRefused(const CString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Refusal& r : m_refusals)
            if (r.path == path)
                return ++r.attempts >= r.fromAttempt;
        return false;
    }
    std::atomic<bool> noHardLinks{false};

private:
    struct Refusal {
        CString path;
        int fromAttempt;
        int attempts;
    };
    std::mutex m_mutex;
    std::vector<Refusal> m_refusals;
};
CTestHooks g_hooks;

} // namespace

namespace replace {

std::int64_t WriteLimit() { return g_writeLimit.load(); }

bool HardLinksRefused() { return g_hooks.noHardLinks.load(); }

int IdentityCallFailure(IdentityCallKind call) { return g_identityFailures[call].load(); }

bool RenameRefused(const CString& toText) {
    return g_hooks.RenameRefused(toText);
}

} // namespace replace

// Returns the limit that was in force before the call.
std::int64_t CReplaceFile::SetWriteLimit(std::int64_t bytes) { return g_writeLimit.exchange(bytes < 0 ? -1 : bytes); }

void CReplaceFile::RefuseRenameTo(const CString& path, int fromAttempt) { g_hooks.RefuseRename(path, fromAttempt); }

void CReplaceFile::RefuseHardLinks(bool refuse) { g_hooks.noHardLinks.store(refuse); }

void CReplaceFile::FailIdentityCall(IdentityCall call, int osError) {
    // Every call other than changeMode maps to the kSetAttribute slot.
    g_identityFailures[call == IdentityCall::changeMode ? replace::kChangeMode : replace::kSetAttribute].store(osError);
}
