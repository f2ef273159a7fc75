/*
 * Builds what the view benchmarks share. Folder makes a named folder under the temporary folder.
 * EnsureScreen writes a one-screen offscreen configuration into such a folder and points
 * QT_QPA_PLATFORM at it before calling EnsureApplication. XyRecording writes a code-1 recording
 * into a given folder once and reuses it by name on later runs. EnsureScreen has to come before
 * any other Qt application object is made, since it returns at once when one already exists.
 */
#include "BenchData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cmath>
#include <fstream>

#include "common/ByteOrder.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/UiTestSupport.h"

namespace benchdata {

namespace fs = std::filesystem;

fs::path Folder(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / name;
    fs::create_directories(d);
    return d;
}

void EnsureScreen() {
    // The platform is read when the application is made, so once an instance exists a new screen
    // setting would have no effect.
    if (QCoreApplication::instance()) return;
    const fs::path cfg = Folder("lm_bench_screen") / "screen.json";
    std::ofstream(cfg) << R"({"screens":[{"name":"bench","x":0,"y":0,"width":2560,"height":1440,)"
                       << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    const QByteArray platform = QByteArray("offscreen:configfile=") + cfg.string().c_str();
    qputenv("QT_QPA_PLATFORM", platform);
    EnsureApplication();
    SetProfileStore(nullptr);
}

std::string XyRecording(const fs::path& dir, bool noise, std::uint32_t samples) {
    const fs::path p = dir / ((noise ? "noise-" : "circle-") + std::to_string(samples) + ".mem");
    // An existing file is taken as is and its contents are not checked, so a change to the sample
    // pattern below only shows once the old file is deleted.
    if (fs::exists(p)) return p.string();
    wavefix::Code1Options o;
    o.usedAnalog = "1100000000000000";
    o.usedLogic = "0000";
    o.dataCount = samples;
    o.pattern = wavefix::Pattern::Constant;
    wavefix::Bytes b = wavefix::WriteCode1File(o);
    // The samples are the file's last count x record bytes.
    const std::size_t record = static_cast<std::size_t>(wavefix::Code1RecordSize(o));
    std::uint8_t* data = b.data() + b.size() - record * samples;
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < samples; ++i) {
        std::int16_t x, y;
        if (noise) {
            // A linear congruential step with a fixed seed, so every run writes the same noise.
            // The high 16 bits become the sample because the low bits of such a generator repeat
            // with short periods.
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<std::int16_t>(seed >> 16);
            seed = seed * 1664525u + 1013904223u;
            y = static_cast<std::int16_t>(seed >> 16);
        } else {
            // The angle runs from 0 to just below 6π, which is three turns. With 1000 samples, i =
            // 500 gives 3π. The amplitude of 24000 stays inside the int16 range.
            const double a = 2 * 3.14159265358979 * 3.0 * i / samples;
            x = static_cast<std::int16_t>(std::lround(24000 * std::sin(a)));
            y = static_cast<std::int16_t>(std::lround(24000 * std::cos(a)));
        }
        // x goes at byte 0 and y at byte 2 of each record, both big-endian.
        PutBE16(data + record * i, static_cast<std::uint16_t>(x));
        PutBE16(data + record * i + 2, static_cast<std::uint16_t>(y));
    }
    wavefix::WriteBytesToFile(p.string(), b);
    return p.string();
}

} // namespace benchdata
