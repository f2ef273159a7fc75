/*
 * Registers the FFT view class for dynamic creation by its frame.
 */
#include "app/standins/FftView.h"

IMPLEMENT_DYNCREATE(CFftView, CStandInView)
