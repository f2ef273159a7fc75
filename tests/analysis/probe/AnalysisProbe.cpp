// Reads a command file written by calc_check.py, one command a line:
//   wave NAME single|env N DIR      -> builds a code-1 file of N samples from DIR/NAME.a0
//                                       (and .a1 for env: big-endian int16) and DIR/NAME.l
//                                       (one byte per sample: logic channel 0's nibble)
//   scale NAME                       -> {"mul":..,"add":..,"interval":..}
//   calc NAME KIND CH FIRST LAST LEVEL MINRUN SLOPE PCT
//   search NAME METHOD KEY START END WINDOW BACKMARK   (BACKMARK -1: forward)
//   loadset - PATH                   -> the record after loading PATH over the defaults
//   cond NAME AND START END BACKMARK K  followed by K lines
//        KIND CH METHOD LEVEL UPPER LOWER FILTER PATTERN
// and prints one JSON object per command that answers.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/CalcSettingsFile.h"
#include "analysis/CalcThread.h"
#include "analysis/SrchThread.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"

namespace {

// A missing or unreadable file gives an empty vector, which MakeWave then turns away through its
// size checks.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a code-1 file with only analog channel 0 and logic group 0 in use, then overwrites every
// record with the samples read from DIR. An envelope wave uses the REC function and a second
// analog stream. Returns null when an input is too short, the file cannot be written or the
// document does not open.
std::unique_ptr<CLmtrDoc> MakeWave(const std::string& name, bool env, std::uint32_t n, const std::string& dir) {
    wavefix::Code1Options o;
    o.function = env ? "REC" : "MEM";
    o.usedAnalog = "1000000000000000";
    o.usedLogic = "1000";
    o.dataCount = n;
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    const std::size_t rec = static_cast<std::size_t>(wavefix::Code1RecordSize(o));
    // The records fill the end of the written bytes, so the data start is the size less n records.
    // For example, with a 3-byte record and n = 4, the data begin 12 bytes before the end.
    const std::size_t data = bytes.size() - rec * n;
    const auto a0 = ReadFile(dir + "/" + name + ".a0");
    const auto a1 = env ? ReadFile(dir + "/" + name + ".a1") : std::vector<std::uint8_t>();
    const auto l = ReadFile(dir + "/" + name + ".l");
    // Each analog sample needs two bytes and each logic sample one. Any shorter input builds
    // nothing.
    if (a0.size() < 2 * n || l.size() < n || (env && a1.size() < 2 * n))
        return nullptr;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint8_t* r = bytes.data() + data + rec * i;
        // The .a0 bytes are copied in their order, so the record holds each sample exactly as the
        // file gives it (big-endian, per the command format).
        r[0] = a0[2 * i];
        r[1] = a0[2 * i + 1];
        // In an envelope record the two analog values take bytes 0 to 3 and the logic byte follows
        // unchanged at byte 4. In a single record the nibble is shifted into the high half of byte
        // 2, so 0x8 becomes 0x80.
        if (env) {
            r[2] = a1[2 * i];
            r[3] = a1[2 * i + 1];
            r[4] = l[i];
        } else {
            r[2] = static_cast<std::uint8_t>(l[i] << 4);
        }
    }
    const std::string path = dir + "/" + name + ".wave";
    if (!wavefix::WriteBytesToFile(path, bytes))
        return nullptr;
    auto doc = std::make_unique<CLmtrDoc>();
    if (!doc->OnOpenDocument(path.c_str()))
        return nullptr;
    // A scaling that is not the identity, so that every value passes through it.
    CWaveHeadInfo& h = doc->GetHead(0);
    // Channel 0 gets scaling mode 1, gain 0.0125 and offset -3.5. The scale command reports these
    // folded into mul and add.
    h.SetScalingMode(0, 0, 1);
    h.SetScalingGain(0, 0, 0.0125);
    h.SetScalingOffset(0, 0, -3.5);
    return doc;
}

// Seventeen significant digits are enough for a printed double to read back as the same value.
std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A getter that failed prints JSON null. Integers print as they are and floating values at full
// precision through Num.
template <typename T> std::string Opt(bool ok, T v) {
    if (!ok)
        return "null";
    if constexpr (std::is_floating_point_v<T>)
        return Num(v);
    else
        return std::to_string(v);
}

// Reads KIND CH FIRST LAST LEVEL MINRUN SLOPE PCT in that order, runs the calculation to its end
// and prints one JSON object. The object holds every item, with null for each item the run did not
// produce.
void Calc(const CLmtrDoc& doc, std::istringstream& a) {
    int kind, ch, slope;
    long long first, last, minRun;
    double level, pct;
    a >> kind >> ch >> first >> last >> level >> minRun >> slope >> pct;
    CCalcThread t;
    t.m_pDoc = &doc;
    t.m_nKind = kind;
    t.m_nChannel = ch;
    t.m_nFirst = first;
    t.m_nLast = last;
    t.m_dLevel = level;
    t.m_nMinRun = minRun;
    t.m_nSlope = slope;
    t.m_dRiseFallPercent = pct;
    // The thread starts suspended and is resumed only after every field is set. Join then waits
    // for its end, so the getters below read finished results.
    t.CreateThread(CREATE_SUSPENDED);
    t.ResumeThread();
    t.Join();
    // d, p and q are reused for every item. Each value is printed under the ok of its own getter,
    // so a stale value from an earlier item only ever appears as null.
    double d;
    std::int64_t p, q;
    std::ostringstream o;
    o << "{";
    bool ok = t.GetAverage(d);
    o << "\"average\":" << Opt(ok, d);
    ok = t.GetRms(d);
    o << ",\"rms\":" << Opt(ok, d);
    ok = t.GetPeakToPeak(d);
    o << ",\"pp\":" << Opt(ok, d);
    ok = t.GetMaximum(d, p);
    o << ",\"max\":" << Opt(ok, d) << ",\"maxpos\":" << Opt(ok, p);
    ok = t.GetMinimum(d, p);
    o << ",\"min\":" << Opt(ok, d) << ",\"minpos\":" << Opt(ok, p);
    ok = t.GetStdDeviation(d);
    o << ",\"std\":" << Opt(ok, d);
    // The second argument of GetArea picks between the two area results, printed as area (0) and
    // area_integral (1).
    ok = t.GetArea(d, 0);
    o << ",\"area\":" << Opt(ok, d);
    ok = t.GetArea(d, 1);
    o << ",\"area_integral\":" << Opt(ok, d);
    ok = t.GetAreaPlus(d);
    o << ",\"area_plus\":" << Opt(ok, d);
    ok = t.GetAreaMinus(d);
    o << ",\"area_minus\":" << Opt(ok, d);
    ok = t.GetIntegral(d);
    o << ",\"integral\":" << Opt(ok, d);
    ok = t.GetSum(d);
    o << ",\"sum\":" << Opt(ok, d);
    ok = t.GetOnOffCounts(p, q);
    o << ",\"on_count\":" << Opt(ok, p) << ",\"off_count\":" << Opt(ok, q);
    ok = t.GetOnOffTimes(p, q);
    o << ",\"on_time\":" << Opt(ok, p) << ",\"off_time\":" << Opt(ok, q);
    ok = t.GetLevelTime(p);
    o << ",\"level_time\":" << Opt(ok, p);
    ok = t.GetPulseWidth(p);
    o << ",\"pulse_width\":" << Opt(ok, p);
    ok = t.GetPeriod(p);
    o << ",\"period\":" << Opt(ok, p);
    ok = t.GetFrequency(d);
    o << ",\"frequency\":" << Opt(ok, d);
    ok = t.GetDutyRatio(d);
    o << ",\"duty\":" << Opt(ok, d);
    ok = t.GetRiseTime(p);
    o << ",\"rise\":" << Opt(ok, p);
    ok = t.GetFallTime(p);
    o << ",\"fall\":" << Opt(ok, p);
    o << "}";
    std::cout << o.str() << "\n";
}

// Reads METHOD KEY START END WINDOW BACKMARK, runs one search to its end and prints whether it
// found a position and the result.
void Search(const CLmtrDoc& doc, std::istringstream& a) {
    int method;
    unsigned key;
    long long start, end, window, back;
    a >> method >> key >> start >> end >> window >> back;
    CSrchThread t(&doc, nullptr);
    switch (method) {
    case 0: t.SetSearch(key, start, end); break;
    case 1: t.SetSearchMin(key, start, end); break;
    case 2: t.SetSearchPeak(key, start, end, window); break;
    case 3: t.SetSearchValley(key, start, end, window); break;
    // Method 5 selects peak or valley here. Method 4 and any other number fall to default and set
    // no search.
    case 5: t.SetSearchPeakOrValley(key, start, end, window); break;
    default: break;
    }
    // A BACKMARK of zero or more turns the search backward from that mark, while -1 keeps it
    // forward.
    if (back >= 0)
        t.SetBackward(back);
    t.SetPosition(start);
    t.CreateThread(CREATE_SUSPENDED);
    t.ResumeThread();
    t.Join();
    std::cout << "{\"found\":" << (t.IsFound() ? "true" : "false") << ",\"pos\":" << t.GetResult() << "}\n";
}

// The K condition lines are read from the same stream as the commands. They are consumed here and
// never reach main as commands.
void Conditions(const CLmtrDoc& doc, std::istringstream& a, std::istream& in) {
    int andFlag, k;
    long long start, end, back;
    a >> andFlag >> start >> end >> back >> k;
    // There is one record per channel of each kind (288 analog, 16 pulse, 512 logic), each created
    // disabled with its channel index set. Every record is added to the thread, and the K lines
    // only enable and fill some of them.
    std::vector<SearchCondition> analog(288), pulse(16), logic(512);
    for (int i = 0; i < 288; ++i) analog[i].channel = i;
    for (int i = 0; i < 16; ++i) pulse[i].channel = i;
    for (int i = 0; i < 512; ++i) logic[i].channel = i;
    for (int i = 0; i < k; ++i) {
        std::string line;
        std::getline(in, line);
        std::istringstream c(line);
        int kind, ch, method, pattern;
        double level, upper, lower;
        unsigned filter;
        c >> kind >> ch >> method >> level >> upper >> lower >> filter >> pattern;
        // KIND 1 is logic, 2 is pulse and anything else is analog. A later line for the same
        // channel overwrites the earlier one's values.
        SearchCondition& r = kind == 1 ? logic[ch] : kind == 2 ? pulse[ch] : analog[ch];
        r.enabled = true;
        r.method = method;
        r.level = level;
        r.upper = upper;
        r.lower = lower;
        r.filter = filter;
        r.pattern = pattern;
    }
    CSrchThread t(&doc, nullptr);
    t.SetSearchLevel(start, end, andFlag != 0);
    for (auto& c : analog) t.AddAnalogCondition(&c);
    for (auto& c : pulse) t.AddPulseCondition(&c);
    for (auto& c : logic) t.AddLogicCondition(&c);
    if (back >= 0)
        t.SetBackward(back);
    t.CreateThread(CREATE_SUSPENDED);
    t.ResumeThread();
    t.Join();
    std::cout << "{\"found\":" << (t.IsFound() ? "true" : "false") << ",\"pos\":" << t.GetResult() << "}\n";
}

} // namespace

// Exits with 2 without a command file and with 1 when a wave cannot be built or a command names a
// wave not yet built. Otherwise it returns 0 after the last line.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: lm_analysis_probe COMMANDS\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    // Waves built by wave commands stay here by name for the later commands. A second wave with
    // the same name replaces the first.
    std::map<std::string, std::unique_ptr<CLmtrDoc>> docs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream a(line);
        std::string cmd, name;
        a >> cmd >> name;
        // loadset reads PATH as the third word. The second word ("-" in the format) goes into name
        // and is not used.
        if (cmd == "loadset") {
            std::string path;
            a >> path;
            CalcSettings set = MakeDefaultCalcSettings();
            const bool ok = calcsetfile::LoadSettingsFile(path.c_str(), set, true);
            std::ostringstream o;
            o << "{\"ok\":" << (ok ? "true" : "false") << ",\"items\":[";
            for (int i = 0; i < kCalcItemCount; ++i) o << (i ? "," : "") << set.items[i];
            o << "]";
            auto chans = [&](const char* key, const auto& arr) {
                o << ",\"" << key << "\":[";
                for (std::size_t i = 0; i < arr.size(); ++i)
                    o << (i ? "," : "") << "[" << arr[i].channel << "," << Num(arr[i].level) << "," << arr[i].slope
                      << "," << arr[i].minRun << "," << Num(arr[i].riseFallPercent) << "," << arr[i].enabled << "]";
                o << "]";
            };
            chans("analog", set.analog);
            chans("pulse", set.pulse);
            o << ",\"logic\":[";
            for (std::size_t i = 0; i < set.logic.size(); ++i)
                o << (i ? "," : "") << "[" << set.logic[i].bit << "," << set.logic[i].slope << ","
                  << set.logic[i].minRun << "," << set.logic[i].enabled << "]";
            o << "]}";
            std::cout << o.str() << "\n";
            continue;
        }
        // The format is wave NAME single|env N DIR. Any kind other than env builds a single wave.
        if (cmd == "wave") {
            std::string kind, dir;
            std::uint32_t n;
            a >> kind >> n >> dir;
            docs[name] = MakeWave(name, kind == "env", n, dir);
            if (!docs[name]) {
                std::cerr << "cannot build " << name << "\n";
                return 1;
            }
            continue;
        }
        // Every other command needs a wave built earlier. A command word that matches nothing
        // below prints nothing.
        auto it = docs.find(name);
        if (it == docs.end() || !it->second) {
            std::cerr << "no wave " << name << "\n";
            return 1;
        }
        const CLmtrDoc& doc = *it->second;
        if (cmd == "scale") {
            const CWaveHeadInfo& h = doc.GetHead(0);
            // mul and add fold the inversion sign s, the resolution, the zero offset and the
            // scaling into one line: mul*v + add equals s*k*(resolution*v + zero) + offset.
            const double s = h.IsInverted(0, 0) ? -1.0 : 1.0;
            const double k = h.GetScalingGain(0, 0);
            std::cout << "{\"mul\":" << Num(s * h.GetResolution(0, 0) * k) << ",\"add\":"
                      << Num(s * h.GetZeroOffset(0, 0) * k + h.GetScalingOffset(0, 0)) << ",\"interval\":"
                      << Num(h.GetSampleInterval()) << ",\"paired\":" << (doc.HasPairedSamples() ? "true" : "false")
                      << ",\"bit0\":" << doc.GetLogicBit(0, 0, 0, 0, 0, 0) << "}\n";
        } else if (cmd == "calc") {
            Calc(doc, a);
        } else if (cmd == "search") {
            Search(doc, a);
        } else if (cmd == "cond") {
            Conditions(doc, a, in);
        }
    }
    return 0;
}
