#pragma once
// What an output left behind, as the write tests judge it: the names a folder holds (the
// target, its earlier files, any temporary) and a file's bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace testfiles {

// The names of the entries of `dir`, not descending into folders.
inline std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

// The file's bytes; empty where it cannot be read.
inline std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace testfiles
