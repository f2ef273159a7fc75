#pragma once
// CReplaceFileDevice: a Qt output device that writes through a CReplaceFile, so that a toolkit
// writer (QPdfWriter, QSvgGenerator) reaches its file through the write layer and its write
// errors are seen. Those writers go on "successfully" whatever their writes answered, so the
// device keeps the first CFileException, answers -1 to that write and every later one, and
// Commit puts the file in its place only when every write went through: otherwise the file
// is dropped as a failed CReplaceFile is (the temporary goes and the earlier file stays; a
// target written in place stays as far as it was written). Abort and the destructor drop it.
//
// Bytes are gathered in a buffer of the device's own, as a QFile gathers them, so that the
// many small writes of a PDF do not each reach the kernel. Write-only and sequential. Owned
// by the context that writes the file; one thread at a time.
#include <optional>
#include <vector>

#include <QIODevice>

#include "platform/base/FileException.h"
#include "platform/base/ReplaceFile.h"

class CReplaceFileDevice : public QIODevice {
public:
    CReplaceFileDevice();
    ~CReplaceFileDevice() override;
    CReplaceFileDevice(const CReplaceFileDevice&) = delete;
    CReplaceFileDevice& operator=(const CReplaceFileDevice&) = delete;

    // Opens `path` through the write layer and the device for writing. False when the layer
    // refuses it; the refusal is then GetError().
    bool Open(const char* path);
    // Writes out what is gathered and puts the file in its place. False when a write or the
    // close failed: the file is then dropped and the failure is GetError().
    bool Commit();
    // Drops what was written.
    void Abort();

    // The first failure of the open, a write or the commit; null when there was none.
    const CFileException* GetError() const { return m_error ? &*m_error : nullptr; }
    // True when that failure struck a target written in place, which is now cut short.
    bool IsTargetCut() const { return m_cut; }
    // True while the target itself is written rather than a temporary beside it.
    bool IsInPlace() const { return m_file.IsInPlace(); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Passes `size` bytes to the file; false (the failure kept) when it refuses them.
    bool WriteThrough(const char* data, qint64 size);
    bool FlushGathered();
    void Fail(const CFileException& e);

    CReplaceFile m_file;
    std::vector<char> m_gathered;
    std::optional<CFileException> m_error;
    bool m_cut = false;
};
