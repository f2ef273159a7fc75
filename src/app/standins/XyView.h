#pragma once
// Stand-in of the X-Y view until its own version is built: an empty view with its graph
// count (the Graph submenu) that records the operations the document's walks call. The
// real class replaces this file.
#include "app/standins/StandInView.h"

class CXyView : public CStandInView {
    DECLARE_DYNCREATE(CXyView)
public:
    int m_nGraphCount = 2;
    int GetGraphCount() const { return m_nGraphCount; }

protected:
    const char* KindName() const override { return "X-Y"; }
    const char* HintOperation(LPARAM hint) const override;
};
