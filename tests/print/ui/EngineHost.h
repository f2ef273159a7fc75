#pragma once
// A host that serves the given print engine to the print paths under test, installed for
// its lifetime.
#include "host/AppHost.h"

class CPrtGraph;

class EngineHost : public IAppHost {
public:
    explicit EngineHost(CPrtGraph* e) : engine(e) { m_old = SetAppHost(this); }
    ~EngineHost() override { SetAppHost(m_old); }
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;
    CPrtGraph* GetPrintEngine() override { return engine; }
    CPrtGraph* engine;

private:
    IAppHost* m_old = nullptr;
};
