#pragma once
// Root may write any file whatever its mode, so a test of a file the user may not write
// runs its step as another user: while a ScopedOtherUser lives, the process's effective
// user is "nobody" when it was root (it takes root back at the end); any other user is
// left as it is.
#include <unistd.h>

class ScopedOtherUser {
public:
    ScopedOtherUser() : m_dropped(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~ScopedOtherUser() {
        if (m_dropped)
            (void)::seteuid(0);
    }
    ScopedOtherUser(const ScopedOtherUser&) = delete;
    ScopedOtherUser& operator=(const ScopedOtherUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool m_dropped;
};
