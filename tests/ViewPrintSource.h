#pragma once
// The print engine's view source in tests: the view's print state, read afresh on every
// query as the application's view source reads it.
#include "print/engine/PrintView.h"

template <class View>
struct ViewPrintSource : IPrintView {
    View* view = nullptr;
    mutable PrintViewState state;
    const PrintViewState* GetActivePrintView() const override {
        view->FillPrintState(state);
        return &state;
    }
};
