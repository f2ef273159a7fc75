/*
 * Keeps at most one installed IAppServices in an atomic pointer; otherwise a base-class instance
 * answers from the locale cache.
 */
#include "common/AppServices.h"

#include <atomic>

#include "common/LocaleFormats.h"

namespace {
IAppServices g_defaults;
std::atomic<IAppServices*> g_installed{nullptr};
} // namespace

char IAppServices::GetCsvSeparator() const { return GetLocaleListSeparator(); }
char IAppServices::GetDecimalChar() const { return GetLocaleDecimalChar(); }

IAppServices* SetAppServices(IAppServices* services) { return g_installed.exchange(services); }

IAppServices& GetAppServices() {
    IAppServices* p = g_installed.load();
    // The object is chosen at this load, so a caller that keeps the reference still uses it after
    // a later SetAppServices.
    return p ? *p : g_defaults;
}
