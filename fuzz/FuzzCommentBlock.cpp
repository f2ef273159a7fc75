// Feeds arbitrary bytes as a view's comment block (the comments of a settings file): the
// reader must never read past the input, and what it accepts is written back and read
// again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "views/base/WaveComment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WaveCommentList comments;
    if (!ExtractCommentBlock(data, size, 3, comments)) return 0;
    const int bytes = SaveCommentBlock(comments, nullptr, 0);
    if (comments.empty()) {
        if (bytes != 0) std::abort();
        return 0;
    }
    std::vector<BYTE> block(static_cast<std::size_t>(bytes));
    if (SaveCommentBlock(comments, block.data(), bytes) != bytes) std::abort();
    WaveCommentList again;
    if (!ExtractCommentBlock(block.data(), block.size(), 3, again) || again.size() != comments.size())
        std::abort();
    std::vector<BYTE> second(block.size());
    if (SaveCommentBlock(again, second.data(), bytes) != bytes || second != block) std::abort();
    return 0;
}
