// Another program that holds the settings file's lock as QSettings takes it while it writes
// the file (QLockFile on "<settings file>.lock"), for the desktop cases:
//   lm_settings_lock_holder SETTINGS_FILE
// It writes "held" on a line of its own to stdout once it holds the lock, and lets go when
// its standard input ends. Exit code 1: the lock was not had within 10 s; 2: no file named.
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    QLockFile lock(QFile::decodeName(argv[1]) + QStringLiteral(".lock"));
    if (!lock.tryLock(10000))
        return 1;
    std::puts("held");
    std::fflush(stdout);
    char buf[64];
    while (::read(STDIN_FILENO, buf, sizeof buf) > 0) {
    }
    lock.unlock();
    return 0;
}
