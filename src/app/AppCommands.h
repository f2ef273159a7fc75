#pragma once
// The application's everyday commands (conversion, slide function, external tools, option
// toggles, About) put into the command tables of the application object and the main frame.
// The shell calls these once, when each object is made. UI thread.
class CLmtrApp;
class CMainFrame;

void InstallAppCommands(CLmtrApp& app);
void InstallMainFrameCommands(CMainFrame& frame);
