// Writes the files that the install test asks the desktop about, into the folder given,
// and prints one line per file: its name and the file type the desktop must name for it.
// Every recording family and recording function the program opens is written without
// an extension (so that only the first block's bytes decide), then each of them under every
// extension its type uses, then the extensions' own cases: each family extension, recorder
// files and sound files named .wav, and a RealMedia file named .rms.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/WaveFileWriter.h"

namespace {

using wavefix::Bytes;

struct Case {
    std::string name;
    const char* type;
    std::function<Bytes()> write;
};

Bytes Code1(const char* function) {
    wavefix::Code1Options o;
    o.function = function;
    return wavefix::WriteCode1File(o);
}

// The bytes with a text put over them at a byte offset of the first block.
Bytes Patched(Bytes b, std::size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text));
    return b;
}

// A sound file: the RIFF header of 16-bit mono PCM at 8 kHz, then a short ramp.
Bytes SoundWav() {
    const std::uint32_t data = 512;
    Bytes b(44 + data);
    std::size_t at = 0;
    auto text = [&](const char* s) {
        std::memcpy(b.data() + at, s, 4);
        at += 4;
    };
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    text("RIFF"), le(36 + data, 4), text("WAVE");
    text("fmt "), le(16, 4), le(1, 2), le(1, 2), le(8000, 4), le(16000, 4), le(2, 2), le(16, 2);
    text("data"), le(data, 4);
    for (std::uint32_t i = 0; i < data; ++i)
        b[at++] = static_cast<std::uint8_t>(i);
    return b;
}

const char* const kMem = "application/x-lumetra-mem";
const char* const kRec = "application/x-lumetra-rec";
const char* const kRms = "application/x-lumetra-rms";
const char* const kPow = "application/x-lumetra-pow";
const char* const kXyc = "application/x-lumetra-xyc";
const char* const kCombined = "application/x-lumetra-combined";

// The extensions each type's recorders name their files with.
std::vector<const char*> Extensions(const std::string& type) {
    if (type == kMem)
        return {"MEM", "WAV"};
    if (type == kRec)
        return {"REC", "WAV"};
    if (type == kRms)
        return {"RMS", "WAV"};
    if (type == kPow)
        return {"POW", "WAV"};
    if (type == kXyc)
        return {"XYC", "WAV"};
    if (type == kCombined)
        return {"TPW"};
    return {};
}

std::vector<Case> Cases() {
    using namespace wavefix;
    auto code9 = [](const char* function) {
        Code9Options o;
        o.function = function;
        return WriteCode9File(o);
    };
    auto code13 = [](const char* mode) {
        Code13Options o;
        o.mode = mode;
        return WriteCode13File(o);
    };
    auto code15 = [](int function) {
        Code15Options o;
        o.function = function;
        return WriteCode15File(o);
    };
    const std::vector<Case> families = {
        // Each family and function by its first block alone.
        {"code1-mem", kMem, [] { return Code1("MEM"); }},
        {"code1-mem-rms", kMem, [] { return Code1("MEM_RMS"); }},
        {"code1-rec", kRec, [] { return Code1("REC"); }},
        {"code1-rms", kRms, [] { return Code1("RMS"); }},
        {"code1-rms-rec", kRms, [] { return Code1("RMS_REC"); }},
        {"code1-pow", kPow, [] { return Code1("POW"); }},
        {"code1-xyc", kXyc, [] { return Code1("XYC"); }},
        {"code2", kMem, [] { return WriteCode2File({}); }},
        {"code8-mem", kMem, [] { return WriteCode8File({}); }},
        {"code8-rec", kRec, [] { return Patched(WriteCode8File({}), 17, "REC"); }},
        {"code8-rms", kRms, [] { return Patched(WriteCode8File({}), 17, "RMS"); }},
        {"code9-mem", kMem, [=] { return code9("MEM"); }},
        {"code9-rec", kRec, [=] { return code9("REC"); }},
        {"code11", kMem, [] { return WriteCode11File({}); }},
        {"code13-hispeed", kMem, [=] { return code13("HISPEED"); }},
        {"code13-realtime", kMem, [=] { return code13("REALTIME"); }},
        {"code13-envelope", kRec, [=] { return Patched(code13("REALTIME"), 180, "ENVELOPE"); }},
        {"code14", kMem, [] { return WriteCode14File({}); }},
        {"code14-fft", kMem, [] { return Patched(WriteCode14File({}), 48, "MEM&FFT"); }},
        {"code15-mem", kMem, [=] { return code15(0); }},
        {"code15-rec", kRec, [=] { return code15(1); }},
        {"combined", kCombined, [] { return WriteCombinedFile({}); }},
    };
    // The same files under each extension their type uses, in capitals as the recorders
    // write them (the named cases below have small letters).
    std::vector<Case> cases = families;
    for (const Case& c : families)
        for (const char* ext : Extensions(c.type))
            cases.push_back({c.name + "." + ext, c.type, c.write});
    const std::vector<Case> named = {
        // The extensions.
        {"A.MEM", kMem, [] { return Code1("MEM"); }},
        {"a.rec", kRec, [] { return Code1("REC"); }},
        {"a.rms", kRms, [] { return Code1("RMS"); }},
        {"a.pow", kPow, [] { return Code1("POW"); }},
        {"a.xyc", kXyc, [] { return Code1("XYC"); }},
        {"a.TPW", kCombined, [] { return WriteCombinedFile({}); }},
        // A recorder's .wav is ours by its first block; every other .wav stays sound.
        {"recorder.wav", kMem, [=] { return code9("MEM"); }},
        {"recorder-rec.WAV", kRec, [=] { return Patched(code13("REALTIME"), 180, "ENVELOPE"); }},
        {"sound.wav", "audio/x-wav", [] { return SoundWav(); }},
        {"unreadable.wav", "audio/x-wav", [] { return Bytes(600, 0xA5); }},
        // .rms is RealMedia's unless the first block is a recording's.
        {"movie.rms", "application/vnd.rn-realmedia",
         [] {
             Bytes b(600, 0);
             std::memcpy(b.data(), ".RMF", 4);
             return b;
         }},
        {"unreadable.rms", "application/vnd.rn-realmedia", [] { return Bytes(600, 0xA5); }},
    };
    cases.insert(cases.end(), named.begin(), named.end());
    return cases;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const Case& c : Cases()) {
        if (!wavefix::WriteBytesToFile(std::string(argv[1]) + "/" + c.name, c.write())) {
            std::fprintf(stderr, "cannot write %s\n", c.name.c_str());
            return 1;
        }
        std::printf("%s %s\n", c.name.c_str(), c.type);
    }
    return 0;
}
