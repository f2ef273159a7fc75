/*
 * Keeps the installed host in a file-local pointer and answers with a built-in default host while
 * none is installed; the base host's settings are one shared static set.
 */
#include "host/AppHost.h"

#include "host/AppSettings.h"
#include "common/LocaleFormats.h"
#include "platform/ui/CWnd.h"

namespace {
IAppHost* g_host = nullptr;
IAppHost g_defaultHost;
} // namespace

CAppSettings& IAppHost::Settings() {
    static CAppSettings defaults;
    return defaults;
}

bool IAppHost::HasMainWindow() const { return AfxGetMainWnd() != nullptr; }

char IAppHost::GetCsvSeparator() const {
    // Settings() is non-const, hence the cast; the locale's list separator goes in as its
    // argument.
    return const_cast<IAppHost*>(this)->Settings().CsvSeparator(GetLocaleListSeparator());
}

IAppHost* SetAppHost(IAppHost* host) {
    IAppHost* previous = g_host;
    g_host = host;
    return previous;
}

// Null after SetAppHost(nullptr) too.
IAppHost& GetAppHost() { return g_host ? *g_host : g_defaultHost; }
