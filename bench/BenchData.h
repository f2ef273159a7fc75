#pragma once
// What the view benchmarks share: a folder of their own in the temporary folder, kept between
// runs (the recordings are large and written once), a fixed 2560 x 1440 offscreen screen for
// the application, and the X-Y recordings.
#include <cstdint>
#include <filesystem>
#include <string>

namespace benchdata {

// The folder `name` in the temporary folder, made if missing.
std::filesystem::path Folder(const std::string& name);

// The application on a 2560 x 1440 offscreen screen at 96 dpi, made on first use, without a
// profile store.
void EnsureScreen();

// A code-1 file in `dir` of two 16-bit channels whose `samples` pairs hold white noise (every
// pair a long line across the graph) or a sine and cosine of three turns (a circle), written
// once.
std::string XyRecording(const std::filesystem::path& dir, bool noise, std::uint32_t samples);

} // namespace benchdata
