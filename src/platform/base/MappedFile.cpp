#include "platform/base/MappedFile.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const BYTE kNoBytes[1] = {0};

bool Fail(CFileException* error, int err, const char* path) {
    if (error) {
        error->m_cause = CFileException::OsErrorToCause(err);
        error->m_lOsError = err;
        error->m_strFileName = path;
    }
    return false;
}
} // namespace

CMappedFile::~CMappedFile() { Close(); }

CMappedFile::CMappedFile(CMappedFile&& other) noexcept { *this = std::move(other); }

CMappedFile& CMappedFile::operator=(CMappedFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_open = std::exchange(other.m_open, false);
    }
    return *this;
}

bool CMappedFile::Open(const char* path, CFileException* error) {
    Close();
    int fd = ::open(path ? path : "", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, errno, path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(error, err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size == 0) {
        ::close(fd);
        m_data = kNoBytes;
        m_size = 0;
        m_open = true;
        return true;
    }
    if (size > static_cast<std::uint64_t>(SIZE_MAX)) {
        ::close(fd);
        return Fail(error, EFBIG, path);
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    int err = errno;
    ::close(fd); // the mapping keeps the file
    if (p == MAP_FAILED)
        return Fail(error, err, path);
    m_mapping = p;
    m_data = static_cast<const BYTE*>(p);
    m_size = size;
    m_open = true;
    return true;
}

void CMappedFile::Close() {
    if (m_mapping)
        ::munmap(m_mapping, static_cast<size_t>(m_size));
    m_mapping = nullptr;
    m_data = nullptr;
    m_size = 0;
    m_open = false;
}
