/*
 * Paints the fixed FFT picture over the whole client rectangle on every draw; initial update and
 * message pre-translation pass straight to the base and window classes.
 */
#include "views/logging/FftView.h"

#include "platform/gdi/CDC.h"
#include "views/logging/FftPicture.h"

IMPLEMENT_DYNCREATE(CFftView, CWaveBaseView)

CFftView::CFftView() = default;
CFftView::~CFftView() = default;

void CFftView::OnInitialUpdate() { CWaveBaseView::OnInitialUpdate(); }

void CFftView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    fft::DrawFftPicture(pDC, client);
}

BOOL CFftView::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }
