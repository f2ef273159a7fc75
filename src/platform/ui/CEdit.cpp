/*
 * Wraps a QLineEdit or a QPlainTextEdit. Each method finds which one backs the window through Line
 * or Multi and does nothing, or returns a default, when neither cast succeeds. Positions cross the
 * boundary as byte offsets of the window text. Text rebuilds that text with "\r\n" line breaks,
 * and CharToByte and ByteToChar convert between those offsets and the widget's character indices.
 * A single-line box hides its caret by taking CaretlessStyle, while the multi-line box sets its
 * own cursor width.
 */
#include "platform/ui/CEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>

#include "platform/ui/UiText.h"

namespace {
QLineEdit* Line(const CWnd* w) { return qobject_cast<QLineEdit*>(w->GetWidget()); }
QPlainTextEdit* Multi(const CWnd* w) { return qobject_cast<QPlainTextEdit*>(w->GetWidget()); }

QString Text(const CWnd* w) {
    if (auto* e = Line(w))
        return e->text();
    if (auto* e = Multi(w))
        return e->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return QString();
}

// Byte offset in the window text <-> character index of the widget (whose multi-line text
// has "\n" where the window text has "\r\n").
int CharToByte(const QString& windowText, int chars, bool multi) {
    if (multi) {
        // Each '\r' moves i one step further, so "\r\n" counts as one widget character. With
        // one-byte characters, "a\r\nb" and chars 2 stop at i 3, giving 3 bytes.
        int i = 0, seen = 0;
        for (; i < windowText.size() && seen < chars; ++i, ++seen)
            if (windowText[i] == QLatin1Char('\r'))
                ++i;
        return FromQString(windowText.left(i)).GetLength();
    }
    return FromQString(windowText.left(chars)).GetLength();
}

// Each character's bytes are measured alone, and counting stops once they reach bytes, so an
// offset inside a multi-byte character rounds up past it. In multi-line text a '\r' adds bytes but
// no character. For example, "a\r\nb" with bytes 3 gives 2.
int ByteToChar(const QString& windowText, int bytes, bool multi) {
    int chars = 0, used = 0;
    for (int i = 0; i < windowText.size(); ++i) {
        if (used >= bytes)
            break;
        used += FromQString(windowText.mid(i, 1)).GetLength();
        if (!(multi && windowText[i] == QLatin1Char('\r')))
            ++chars;
    }
    return chars;
}
// A single-line box draws its caret as wide as its style says: this style says 0.
class CaretlessStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::Edit, nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    const QString text = Text(this);
    const bool multi = Multi(this) != nullptr;
    // A negative start only drops the selection; the caret stays where it was.
    if (start < 0) {
        if (auto* l = Line(this))
            l->deselect();
        else if (auto* m = Multi(this)) {
            QTextCursor c = m->textCursor();
            c.clearSelection();
            m->setTextCursor(c);
        }
        return;
    }
    // The length in widget characters, found by converting the byte length of the whole text; it
    // bounds both ends.
    const int len = ByteToChar(text, FromQString(text).GetLength(), multi);
    const int s = std::clamp(ByteToChar(text, start, multi), 0, len);
    const int e = end < 0 ? len : std::clamp(ByteToChar(text, end, multi), 0, len);
    if (auto* l = Line(this)) {
        // The caret ends at 'end', also when 'end' lies before 'start'.
        if (s == e)
            l->setCursorPosition(s);
        else
            l->setSelection(s, e - s);
    } else if (auto* m = Multi(this)) {
        // The anchor is set at s and the position at e, so the caret ends at 'end' even when it
        // lies before 'start'. noScroll only matters for this box.
        QTextCursor c = m->textCursor();
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
        if (!noScroll)
            m->ensureCursorVisible();
    }
}

void CEdit::GetSel(int& start, int& end) const {
    const QString text = Text(this);
    int s = 0, e = 0;
    if (auto* l = Line(this)) {
        // Start and end come out ordered, with start at most end, whichever way the user dragged.
        if (l->hasSelectedText()) {
            s = l->selectionStart();
            e = s + static_cast<int>(l->selectedText().size());
        } else {
            s = e = l->cursorPosition();
        }
        start = CharToByte(text, s, false);
        end = CharToByte(text, e, false);
    } else if (auto* m = Multi(this)) {
        const QTextCursor c = m->textCursor();
        start = CharToByte(text, c.selectionStart(), true);
        end = CharToByte(text, c.selectionEnd(), true);
    } else {
        start = end = 0;
    }
}

DWORD CEdit::GetSel() const {
    int s = 0, e = 0;
    GetSel(s, e);
    // Start goes in the low word and end in the high word. Each offset is cut to 16 bits, so
    // offsets above 65535 wrap.
    return static_cast<DWORD>((s & 0xFFFF) | ((e & 0xFFFF) << 16));
}

void CEdit::ReplaceSel(const char* text, BOOL) {
    const QString q = ToQString(text);
    if (auto* l = Line(this))
        l->insert(q);
    else if (auto* m = Multi(this))
        m->insertPlainText(QString(q).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void CEdit::SetLimitText(UINT max) {
    if (auto* l = Line(this))
        l->setMaxLength(max == 0 || max > 32767 ? 32767 : static_cast<int>(max));
}

UINT CEdit::GetLimitText() const {
    auto* l = Line(this);
    return l ? static_cast<UINT>(l->maxLength()) : 0;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    return IsWindow();
}

int CEdit::GetLineCount() const {
    if (auto* m = Multi(this))
        return m->document()->blockCount();
    // A single-line box always counts as one line; without a window the count is 0.
    return IsWindow() ? 1 : 0;
}

void CEdit::ScrollCaret() {
    if (auto* m = Multi(this))
        m->ensureCursorVisible();
    else if (auto* l = Line(this))
        l->update();  // a line edit scrolls its caret into view as it paints; the selection stays
}

void CEdit::Clear() {
    if (auto* l = Line(this))
        l->del();
    else if (auto* m = Multi(this))
        m->textCursor().removeSelectedText();
}

void CEdit::Copy() {
    if (auto* l = Line(this))
        l->copy();
    else if (auto* m = Multi(this))
        m->copy();
}

void CEdit::Cut() {
    if (auto* l = Line(this))
        l->cut();
    else if (auto* m = Multi(this))
        m->cut();
}

void CEdit::Paste() {
    if (auto* l = Line(this))
        l->paste();
    else if (auto* m = Multi(this))
        m->paste();
}

BOOL CEdit::Undo() {
    if (auto* l = Line(this)) {
        l->undo();
        return TRUE;
    }
    if (auto* m = Multi(this)) {
        m->undo();
        return TRUE;
    }
    return FALSE;
}

void CEdit::HideCaret() {
    if (auto* m = Multi(this)) {
        m->setCursorWidth(0);
    } else if (auto* l = Line(this); l && !dynamic_cast<CaretlessStyle*>(l->style())) {
        auto* style = new CaretlessStyle;
        style->setParent(l);  // goes with the box
        l->setStyle(style);
    }
}

void CEdit::ShowCaret() {
    if (auto* m = Multi(this)) {
        m->setCursorWidth(1);
    } else if (auto* l = Line(this)) {
        if (auto* style = dynamic_cast<CaretlessStyle*>(l->style())) {
            // Returns the box to the application style before the installed style is deleted.
            l->setStyle(nullptr);
            delete style;
        }
    }
}

bool CEdit::IsCaretHidden() const {
    if (auto* m = Multi(this))
        return m->cursorWidth() == 0;
    if (auto* l = Line(this))
        return l->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, l) == 0;
    return false;
}
