/*
 * Creates the frame's tool bar from the class's id, resource and style.
 */
#include "views/wave/WaveToolBar.h"

BOOL CWaveToolBar::Create(CWnd* frame) { return CToolBarEx::Create(frame, kBarId, kResourceId, kBarStyle); }
