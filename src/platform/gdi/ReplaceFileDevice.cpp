/*
 * Connects a Qt writer to the CReplaceFile write layer. writeData gathers small writes in
 * m_gathered, and FlushGathered and WriteThrough pass them on to m_file. Fail keeps the first
 * CFileException, after which every write answers -1. Open must come first. Commit flushes, closes
 * and reports whether no failure was kept, while Abort (also run by Open and the destructor) drops
 * the buffer and the file.
 */
#include "platform/gdi/ReplaceFileDevice.h"

#include <algorithm>
#include <cerrno>

namespace {

// As much as a QFile gathers before it writes.
constexpr std::size_t kGather = 64 * 1024;
// One write of the layer takes no more than 32 bits of length.
constexpr qint64 kChunk = qint64{1} << 30;

} // namespace

CReplaceFileDevice::CReplaceFileDevice() {
    m_gathered.reserve(kGather);
}

CReplaceFileDevice::~CReplaceFileDevice() {
    Abort();
}

bool CReplaceFileDevice::Open(const char* path) {
    // A device that was already open drops that file first, and the kept error and cut flag start
    // clear.
    Abort();
    m_error.reset();
    m_cut = false;
    CFileException e;
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &e)) {
        m_error = e;
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly);
}

bool CReplaceFileDevice::Commit() {
    if (!isOpen())
        return false;
    if (!m_error && FlushGathered()) {
        try {
            m_file.Close();
        } catch (const CFileException& e) {
            Fail(e);
        }
    }
    const bool ok = !m_error;
    Abort();
    return ok;
}

void CReplaceFileDevice::Abort() {
    m_gathered.clear();
    m_file.Abort();
    if (isOpen())
        QIODevice::close();
}

qint64 CReplaceFileDevice::readData(char*, qint64) {
    return -1;
}

qint64 CReplaceFileDevice::writeData(const char* data, qint64 size) {
    if (m_error)
        return -1;
    // A write that fits in what is left of the buffer is kept. With 60 KiB gathered, a 4 KiB write
    // is kept, while a 10 KiB write first flushes the 60 KiB and is then gathered. A write of
    // kGather bytes or more goes straight to the file.
    if (static_cast<std::size_t>(size) <= kGather - m_gathered.size()) {
        m_gathered.insert(m_gathered.end(), data, data + size);
        return size;
    }
    if (!FlushGathered())
        return -1;
    if (static_cast<std::size_t>(size) < kGather) {
        m_gathered.insert(m_gathered.end(), data, data + size);
        return size;
    }
    return WriteThrough(data, size) ? size : -1;
}

bool CReplaceFileDevice::FlushGathered() {
    const bool ok = WriteThrough(m_gathered.data(), static_cast<qint64>(m_gathered.size()));
    m_gathered.clear();
    return ok;
}

bool CReplaceFileDevice::WriteThrough(const char* data, qint64 size) {
    try {
        // Each call to Write stays at or below 1 GiB so that its UINT length holds it: 2.5 GiB
        // goes as 1, 1 and 0.5 GiB.
        for (qint64 at = 0; at < size; at += kChunk)
            m_file.Write(data + at, static_cast<UINT>(std::min(kChunk, size - at)));
        return true;
    } catch (const CFileException& e) {
        Fail(e);
    } catch (...) {
        // Nothing may unwind through the toolkit's writer; any other failure is a failed write.
        Fail(CFileException(CFileException::genericException, -1, m_file.GetFilePath()));
    }
    return false;
}

void CReplaceFileDevice::Fail(const CFileException& e) {
    // Only the first failure is kept, along with whether that failure cut the target short.
    if (m_error)
        return;
    m_error = e;
    m_cut = m_file.IsTargetCut();
    setErrorString(QString::fromLocal8Bit(e.GetErrorMessage().GetString()));
}
