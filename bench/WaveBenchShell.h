#pragma once
// What the time-axis view's benchmarks share: code-1 recordings written once into a temporary
// folder, and an application with the time-axis template and a main frame on a fixed 2560 x
// 1440 offscreen screen, whose child frames stay open for the whole run.
#include <cstdint>
#include <string>

class CWaveChildFrame;

namespace wavebench {

// A code-1 file of `count` samples of `channels` interleaved channels, written once; `model`
// picks the zoom table (model 5422 zooms out to 50,000 samples per column).
std::string Recording(std::uint32_t count, int channels, const std::string& model = "5575");

// The frame of `path`, opened once per size and split with a view client of about w x h, split
// 2 x 2 if asked; brought to the front and refitted to that size on every call.
CWaveChildFrame* FrameOf(const std::string& path, int w, int h, bool split);

// The application and main frame, made on first use.
void StartShell();

// A new frame of `path` each time, with a view client of about w x h.
CWaveChildFrame* OpenFrame(const std::string& path, int w, int h);

} // namespace wavebench
