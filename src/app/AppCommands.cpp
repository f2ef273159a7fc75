#include "app/AppCommands.h"

void InstallAppCommands(CLmtrApp& app) { (void)app; }
void InstallMainFrameCommands(CMainFrame& frame) { (void)frame; }
