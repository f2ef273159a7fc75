// One writer of a settings file that several programs share, for the tests of such a file
// (ProfileStoreSharingTest.cpp): the profile store, or QSettings as any other program writes
// the file. It makes its writer, which reads the file, says "ready" on standard output and
// waits for its standard input to end, so that every writer of a test is made before any
// writes. Then it sets the keys "<section>/Key000" on, each written at once. It exits 0 when
// every write went through; a failure goes to standard error and the exit is 1.
//
//     lm_settings_writer FILE store|qsettings SECTION COUNT
//
// Or it writes the keys given through QSettings, as another program does, at once:
//
//     lm_settings_writer FILE set SECTION/KEY=VALUE...
//
// LM_WRITER_MEMORY_FOLDER, where set, is the store's shared memory folder (empty: none).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QSettings>
#include <QString>

#include "platform/base/CString.h"
#include "platform/base/QtProfileStore.h"
#include "platform/base/SettingsCopies.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[2]) == "set") {
        QSettings qt(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
        for (int i = 3; i < argc; ++i) {
            const QString pair = QString::fromLocal8Bit(argv[i]);
            const qsizetype equals = pair.indexOf(u'=');
            if (equals <= 0)
                return 2;
            qt.setValue(pair.left(equals), pair.mid(equals + 1));
        }
        qt.sync();
        return qt.status() == QSettings::NoError ? 0 : 1;
    }
    if (argc != 5)
        return 2;
    const std::string path = argv[1], kind = argv[2], section = argv[3];
    const int count = std::atoi(argv[4]);
    bool failed = false;
    std::unique_ptr<CQtProfileStore> store;
    std::unique_ptr<QSettings> qt;
    if (kind == "store") {
        if (const char* memory = std::getenv("LM_WRITER_MEMORY_FOLDER"))
            CSettingsCopies::SetMemoryFolder(memory);
        store = std::make_unique<CQtProfileStore>(path.c_str());
        store->SetFailureHandler([&failed](const CString& message) {
            std::fprintf(stderr, "%s\n", message.GetString());
            failed = true;
        });
    } else if (kind == "qsettings") {
        qt = std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
    } else {
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Key%03d", i);
        const std::string value = section + " " + key;
        if (store) {
            store->WriteString(section.c_str(), key, value.c_str());
            if (!store->Sync())
                failed = true;
        } else {
            qt->setValue(QString::fromStdString(section + "/" + key),
                         QString::fromStdString(value));
            qt->sync();
            if (qt->status() != QSettings::NoError) {
                std::fprintf(stderr, "QSettings failed to write %s\n", path.c_str());
                failed = true;
            }
        }
    }
    return failed ? 1 : 0;
}
