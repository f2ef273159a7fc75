/*
 * Answers the document's questions about the shell through the installed host, or through default
 * answers read from the profile's "Main" section while none is installed.
 */
#include "document/DocumentHost.h"

#include "platform/base/Profile.h"

bool IDocumentHost::GetAutoLoadSetting() const { return GetProfileInt("Main", "AutoLoadSetting", 1) != 0; }
bool IDocumentHost::GetAutoSaveSetting() const { return GetProfileInt("Main", "AutoSaveSetting", 1) != 0; }

int IDocumentHost::GetLogicWaveNotation() const {
    const int v = static_cast<int>(GetProfileInt("Main", "LogicWaveNotation", 0));
    // Any stored value outside 0..3 falls back to 0, so callers see only the four defined
    // notations.
    return v >= 0 && v <= 3 ? v : 0;
}

namespace {
IDocumentHost*& Installed() {
    static IDocumentHost* host = nullptr;
    return host;
}
} // namespace

IDocumentHost* SetDocumentHost(IDocumentHost* host) {
    IDocumentHost* old = Installed();
    Installed() = host;
    return old;
}

// The defaults object is built on first use and stays alive for later calls, so a null
// installation still yields a usable host.
IDocumentHost& GetDocumentHost() {
    static IDocumentHost defaults;
    IDocumentHost* h = Installed();
    return h ? *h : defaults;
}
