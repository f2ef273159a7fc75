/*
 * Reads a calculation-settings file into one buffer sized for the largest version, then checks the
 * head, the version and that the bytes read cover the whole layout of that version. Only after
 * every check passes are the blocks the version has copied into the settings, so a failure leaves
 * them untouched.
 */
#include "views/base/CalcSettingsLoader.h"

#include <cstdint>
#include <vector>

#include "platform/base/File.h"
#include "platform/base/MessageBox.h"

bool LoadCalcSettings(const char* path, CalcSettings& settings) {
    using namespace calcsetfile;
    CFile file;
    if (!path || !*path || !file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        AfxMessageBox(kCalcFileMissingMsg, MB_OK);
        return false;
    }
    // Only the bytes of the largest version are ever needed, so a huge file costs nothing.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(FileSize(kMaxVersion)));
    UINT got = 0;
    try {
        got = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (...) {
        got = 0;
    }
    file.Close();
    std::uint32_t version = 0;
    // The head is parsed only once kHeadSize bytes arrived, and the version is bounded before
    // FileSize(version) is asked, so no check looks past the buffer.
    if (got < static_cast<UINT>(kHeadSize) || !ReadHead(bytes.data(), version) ||
        version > kMaxVersion || got < static_cast<UINT>(FileSize(version))) {
        AfxMessageBox(kCalcFileBadMsg, MB_OK);
        return false;
    }
    for (int b = 0; b < kBlockCount; ++b) {
        const Block block = static_cast<Block>(b);
        const int size = BlockSize(block, version);
        // A block the version lacks has size 0 and is skipped, keeping its current settings.
        if (size > 0)
            ApplyBlockBytes(settings, block, bytes.data() + BlockOffset(block, version),
                            static_cast<std::size_t>(size));
    }
    return true;
}
