#include "platform/base/ReplaceTemporaries.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sched.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/base/ReplaceFile.h"

namespace {

constexpr char kSuffix[] = ".part";
constexpr int kSuffixLength = sizeof kSuffix - 1;
// The hidden temporary adds a dot, ".XXXXXX" and the suffix to the name.
constexpr std::size_t kNameRoom = NAME_MAX - 1 - 7 - kSuffixLength;

// Six letters or digits for a hidden name.
std::string RandomLetters() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned> counter{0};
        unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + counter++ * 40503u +
                        static_cast<unsigned>(std::time(nullptr));
        for (unsigned char& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<unsigned char>(seed >> 16);
        }
    }
    std::string out;
    for (unsigned char b : bytes)
        out += kAlphabet[b % (sizeof kAlphabet - 1)];
    return out;
}

// The open temporaries, for RemoveAllTemporaries: a fixed table that the remover walks
// without a lock, so that it may run on any thread, whatever that thread was doing. A slot
// is free, being filled or emptied by its writer, registered, or being removed by the remover
// (which its writer waits out: one unlink).
enum SlotState : int { kFree, kBusy, kRegistered, kRemoving };
struct TemporarySlot {
    std::atomic<int> state{kFree};
    int dirFd = -1;
    char name[NAME_MAX + 1] = {};
};
constexpr int kSlots = 64;
TemporarySlot g_slots[kSlots];

} // namespace

namespace replace {

std::string HiddenName(const std::string& name) {
    std::string hidden(1, '.');
    hidden.append(name, 0, std::min(name.size(), kNameRoom));
    hidden.append(1, '.');
    hidden.append(RandomLetters());
    hidden.append(kSuffix);
    return hidden;
}

int CreateHidden(int dirFd, const std::string& name, std::string& hidden) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        hidden = HiddenName(name);
        const int fd = ::openat(dirFd, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int RegisterTemporary(int dirFd, const std::string& name) {
    if (name.size() > NAME_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (g_slots[i].state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire)) {
            g_slots[i].dirFd = dirFd;
            std::memcpy(g_slots[i].name, name.c_str(), name.size() + 1);
            g_slots[i].state.store(kRegistered, std::memory_order_release);
            return i;
        }
    }
    return -1; // more open at once than the table holds
}

void UnregisterTemporary(int& slot) {
    if (slot < 0)
        return;
    for (;;) {
        int expected = kRegistered;
        if (g_slots[slot].state.compare_exchange_weak(expected, kBusy, std::memory_order_acquire))
            break;
        ::sched_yield();
    }
    g_slots[slot].dirFd = -1;
    g_slots[slot].name[0] = '\0';
    g_slots[slot].state.store(kFree, std::memory_order_release);
    slot = -1;
}

void RemoveRegisteredTemporaries() {
    for (TemporarySlot& slot : g_slots) {
        int expected = kRegistered;
        // A slot its writer is filling or emptying is passed over: never waited for.
        if (!slot.state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire))
            continue;
        ::unlinkat(slot.dirFd, slot.name, 0);
        slot.state.store(kRegistered, std::memory_order_release);
    }
}

} // namespace replace

bool IsReplaceTemporaryName(const char* fileName) {
    const std::size_t n = fileName ? std::strlen(fileName) : 0;
    // "." + at least one character + ".XXXXXX" + ".part"
    if (n < 1 + 1 + 7 + kSuffixLength || fileName[0] != '.')
        return false;
    if (std::strcmp(fileName + n - kSuffixLength, kSuffix) != 0)
        return false;
    const char* x = fileName + n - kSuffixLength - 7;
    return x[0] == '.';
}

bool IsReplaceTemporaryOf(const char* fileName, const char* targetName) {
    if (!IsReplaceTemporaryName(fileName) || !targetName)
        return false;
    // The target's name as HiddenName cut it, between the leading dot and ".XXXXXX.part".
    const std::string target(targetName, std::min(std::strlen(targetName), kNameRoom));
    const std::size_t n = std::strlen(fileName);
    return n == 1 + target.size() + 7 + kSuffixLength &&
           std::memcmp(fileName + 1, target.data(), target.size()) == 0;
}
