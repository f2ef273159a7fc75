/*
 * Keeps one shared copy of the desktop metrics, copied in and out under a mutex.
 */
#include "platform/base/Desktop.h"

#include <mutex>

namespace {
std::mutex g_mutex;
DesktopMetrics g_metrics;
} // namespace

void SetDesktopMetrics(const DesktopMetrics& metrics) {
    std::lock_guard lock(g_mutex);
    g_metrics = metrics;
}

DesktopMetrics GetDesktopMetrics() {
    std::lock_guard lock(g_mutex);
    return g_metrics;
}
