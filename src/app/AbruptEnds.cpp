#include "app/AbruptEnds.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/base/ReplaceFile.h"

namespace {
std::terminate_handler g_previousTerminate = nullptr;

// Caught rather than ignored: an ignored signal would stay ignored in the programs the run
// starts (external tools), a caught one is back to its default there. The write that raised
// it fails instead (EFBIG, EPIPE), and the write layer tells that as any failure.
void OnWriteSignal(int) {}

[[noreturn]] void OnTerminate() {
    CReplaceFile::RemoveAllTemporaries();
    // The handler that was in place says what was thrown and aborts.
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}
} // namespace

void InstallAbruptEnds() {
    struct sigaction sa {};
    sa.sa_handler = &OnWriteSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &sa, nullptr);
    sigaction(SIGPIPE, &sa, nullptr);
    if (const std::terminate_handler previous = std::set_terminate(&OnTerminate); previous != &OnTerminate)
        g_previousTerminate = previous;
}

void EndRunAtExit(void (*writeBack)()) {
    CReplaceFile::RemoveAllTemporaries();
    if (writeBack)
        writeBack();
    std::fflush(nullptr);
    ::_exit(1);
}
