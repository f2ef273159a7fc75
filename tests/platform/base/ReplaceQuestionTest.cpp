// The question before an output replaces a file that is there.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/ReplaceQuestion.h"

namespace {

// The message boxes shown while it lives, each answered No.
class AnsweredNo {
public:
    AnsweredNo()
        : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& req) {
              texts.push_back(std::string(req.text.GetString()));
              return IDNO;
          })) {}
    ~AnsweredNo() { SetMessageBoxHandler(std::move(m_previous)); }
    AnsweredNo(const AnsweredNo&) = delete;
    AnsweredNo& operator=(const AnsweredNo&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxHandler m_previous;
};

// The question comes for a regular file, or a link to one, which an output replaces. A pipe,
// a socket or a device can be no output: there is no question, and the write refuses it at
// once with its reason. Neither is there one for a folder or a name that is free.
TEST(ReplaceQuestion, IsAskedOnlyForAFileThatAnOutputReplaces) {
    TempDir dir;
    std::ofstream(dir.File("earlier.csv")) << "earlier";
    ASSERT_EQ(::symlink("earlier.csv", dir.File("link.csv").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.File("pipe.csv").c_str(), 0666), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.File("socket.csv");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::symlink("/dev/null", dir.File("device.csv").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.File("folder.csv").c_str(), 0755), 0);

    const struct {
        const char* name;
        bool asked;
        const char* refusal; // how the write refuses it, where it does
    } cases[] = {
        {"earlier.csv", true, nullptr},      {"link.csv", true, nullptr},
        {"pipe.csv", false, "(a pipe)"},     {"socket.csv", false, "(a socket)"},
        {"device.csv", false, "(a device)"}, {"folder.csv", false, nullptr},
        {"free.csv", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path(dir.File(c.name).c_str());
        AnsweredNo boxes;
        EXPECT_EQ(ConfirmReplaceFile(path), !c.asked) << "No refuses only what was asked";
        ASSERT_EQ(boxes.texts.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.texts[0], std::string(path.GetString()) +
                                          " already exists.\nDo you want to replace it?");
        }
        if (!c.refusal)
            continue;
        CReplaceFile file;
        CFileException e;
        EXPECT_FALSE(file.Open(path, CFile::modeCreate | CFile::modeWrite, &e));
        EXPECT_EQ(e.GetErrorMessage(),
                  CString((std::string(path.GetString()) + " is not a regular file " + c.refusal +
                           "; nothing was written.")
                              .c_str()));
    }
    ::close(socketFd);
}

} // namespace
