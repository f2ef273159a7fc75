#pragma once
// CMetaFileDC: a device context that records an enhanced metafile (.EMF) that office
// programs open. It draws nothing itself and has no attribute context unless one is set;
// text is measured with the same fonts the screen uses. Device pixels are those of a
// 96-dpi reference screen, or of the reference context when that is a printer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/CDC.h"

class CEmfWriter;

class CMetaFileDC : public CDC {
public:
    CMetaFileDC();
    ~CMetaFileDC() override;

    // fileName may be null (the metafile stays in memory); frame is in 0.01 mm, or null to
    // take it from what is drawn. description is ignored. False when already recording.
    BOOL CreateEnhanced(CDC* refDC, const char* fileName, const RECT* frame, const char* description);
    // Ends the recording and writes the file when a name was given (it takes its name only
    // when whole); the metafile's bytes, empty on failure (not recording, or the file could
    // not be written).
    std::vector<std::uint8_t> CloseEnhanced();
    // Ends the recording and writes nothing: a drawing broken off is not kept as a file.
    void AbortEnhanced();

private:
    std::unique_ptr<CDcDevice> m_device;
    std::unique_ptr<CEmfWriter> m_writer;
    std::string m_fileName;
};
