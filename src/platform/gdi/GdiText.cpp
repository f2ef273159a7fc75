#include "platform/gdi/GdiText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QFontInfo>
#include <QStringList>
#include <QFontMetricsF>
#include <QStringDecoder>

namespace GdiText {
namespace {

bool IsValidUtf8(const unsigned char* s, int n) {
    int i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (i + extra >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Installed faces with the widths and heights of the well-known faces that the records
// name; the last of each list has their widths only.
QStringList MetricSubstitutes(const QString& face) {
    struct Entry {
        const char* face;
        const char* substitutes;
    };
    static const Entry kEntries[] = {
        {"Times New Roman", "Liberation Serif|Tinos|Nimbus Roman"},
        {"Times", "Liberation Serif|Tinos|Nimbus Roman"},
        {"Arial", "Liberation Sans|Arimo|Nimbus Sans"},
        {"Helvetica", "Liberation Sans|Arimo|Nimbus Sans"},
        {"Courier New", "Liberation Mono|Cousine|Nimbus Mono PS"},
        {"Courier", "Liberation Mono|Cousine|Nimbus Mono PS"},
    };
    for (const Entry& e : kEntries)
        if (face.compare(QLatin1String(e.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.substitutes).split(QLatin1Char('|'));
    return {};
}

}  // namespace

QString ToQString(const char* text, int count) {
    if (!text || count <= 0) return QString();
    const int n = static_cast<int>(::strnlen(text, static_cast<std::size_t>(count)));
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    if (IsValidUtf8(u, n)) return QString::fromUtf8(text, n);
    QStringDecoder sjis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (sjis.isValid()) {
        QString s = sjis.decode(QByteArrayView(text, n));
        if (!sjis.hasError()) return s;
    }
    return QString::fromLatin1(text, n);
}

int EmPixels(const LOGFONT& font, double scale) {
    const double h = std::abs(static_cast<double>(font.lfHeight) * scale);
    if (font.lfHeight == 0) return 12;
    if (font.lfHeight < 0) return std::max(1, static_cast<int>(std::lround(h)));
    // A positive height is the cell (ascent + descent): find the em that gives that cell.
    QFont probe = MakeFont(font, 100);
    const double cell = QFontMetricsF(probe).height();
    if (cell <= 0) return std::max(1, static_cast<int>(std::lround(h)));
    return std::max(1, static_cast<int>(std::lround(h * 100.0 / cell)));
}

QFont MakeFont(const LOGFONT& font, int emPixels) {
    const QString face = ToQString(font.lfFaceName, LF_FACESIZE);
    QFont f;
    // The pitch bits decide; a modern family without them (default pitch) means fixed pitch.
    // Variable pitch in the modern family is a proportional face of even strokes.
    const int pitch = font.lfPitchAndFamily & 0x03;
    const int family = font.lfPitchAndFamily & 0xF0;
    const bool fixedPitch = pitch == 1 || (pitch == 0 && family == 0x30) ||
                            face.contains(QLatin1String("Courier"), Qt::CaseInsensitive) ||
                            face.contains(QLatin1String("Mono"), Qt::CaseInsensitive) ||
                            face.compare(QLatin1String("Terminal"), Qt::CaseInsensitive) == 0;
    QFont::StyleHint hint = QFont::SansSerif;
    if (fixedPitch) hint = QFont::TypeWriter;
    else if (family == 0x10) hint = QFont::Serif;  // roman
    f.setStyleHint(hint);
    const QString generic = fixedPitch            ? QStringLiteral("DejaVu Sans Mono")
                            : hint == QFont::Serif ? QStringLiteral("DejaVu Serif")
                                                   : QStringLiteral("DejaVu Sans");
    QStringList families;
    if (!face.isEmpty()) {
        families << face;
        // A face named by the program's records that this machine lacks gives way to an
        // installed face of the same widths: boxes, gauges and column widths are measured
        // for the named face, and a wider stand-in would cut their texts.
        families << MetricSubstitutes(face);
    }
    families << generic;
    f.setFamilies(families);
    f.setPixelSize(std::max(1, emPixels));
    const int w = font.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(font.lfWeight), 1, 1000);
    f.setWeight(static_cast<QFont::Weight>(w));
    f.setItalic(font.lfItalic != 0);
    f.setUnderline(font.lfUnderline != 0);
    f.setStrikeOut(font.lfStrikeOut != 0);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

}  // namespace GdiText
