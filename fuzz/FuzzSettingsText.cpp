// Feeds arbitrary bytes as the program's settings file, as the profile store reads it before
// each write: any text is read, and what is read, written back, reads as the same keys and
// values and writes again byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>

#include "platform/base/IniText.h"

namespace {
// The keys, each with the text of its value (a list of texts may come back as a list of
// values: the same text).
QMap<QString, QByteArray> ValueTexts(const QMap<QString, QVariant>& values) {
    QMap<QString, QByteArray> out;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out.insert(it.key(), IniValueText(it.value()));
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QMap<QString, QVariant> values =
        ReadIniText(QByteArrayView(data, static_cast<qsizetype>(size)));
    const QByteArray text = IniFileText(values);
    const QMap<QString, QVariant> again = ReadIniText(text);
    if (ValueTexts(again) != ValueTexts(values) || IniFileText(again) != text)
        std::abort();
    return 0;
}
