// A program that starts as the single-instance code of the application does, for the tests
// that need two real processes:
//   lm_instance_probe <path-to-send-or-""> <output-file> <listen-ms>
// Exit code 1: it became the primary; it then listened for listen-ms and wrote one line per
// connection ("activate") and per path handed over ("path <bytes>") to output-file.
// Exit code 2: another instance answered and the path was handed over. 3: failure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "platform/ui/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc < 4)
        return 3;
    QCoreApplication app(argc, argv);
    const CString toSend(argv[1]);
    const std::string output = argv[2];
    const int listenMs = std::atoi(argv[3]);
    CSingleInstance instance("LmtrMainFrameWndClass");
    const auto role = instance.Claim([&] { return toSend; });
    if (role == CSingleInstance::Role::Secondary)
        return 2;
    if (role == CSingleInstance::Role::Failed)
        return 3;
    FILE* out = std::fopen(output.c_str(), "wb");
    if (!out)
        return 3;
    instance.SetActivateHandler([out] {
        std::fputs("activate\n", out);
        std::fflush(out);
    });
    instance.SetPathHandler([out](const CString& path) {
        std::fprintf(out, "path %s\n", path.GetString());
        std::fflush(out);
    });
    std::fputs("listening\n", out);
    std::fflush(out);
    QTimer::singleShot(listenMs, &app, &QCoreApplication::quit);
    app.exec();
    std::fclose(out);
    return 1;
}
