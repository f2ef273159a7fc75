// Writes the 120 built-in layout templates as the print-template fuzzer's seeds, each after
// a settings byte.
#include <cstdio>
#include <string>

#include "print/engine/TemplateText.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    for (int family = 0; family < 10; ++family) {
        for (int index = 0; index < 12; ++index) {
            const std::string path =
                std::string(argv[1]) + "/builtin-" + std::to_string(family) + "-" + std::to_string(index);
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f)
                return 1;
            // The byte is (family * 12 + index) * 37 cut to 8 bits: family 1, index 2 gives 518,
            // stored as 6.
            const unsigned char mode = static_cast<unsigned char>((family * 12 + index) * 37);
            // Templates 9 to 11 of each family get the top bit set and the others have it cleared:
            // family 0, index 9 gives 333, which is 77 and becomes 205.
            std::fputc(index >= 9 ? (mode | 0x80) : (mode & 0x7F), f);
            const std::string& text = GetBuiltinTemplate(family, index);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
