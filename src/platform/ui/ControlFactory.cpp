/*
 * Builds the Qt widget behind each CWnd control kind from its window style bits and wires the
 * widget's signals back into parent notifications. Notify sends a command code through the
 * control's CWnd, and Scroll sends WM_HSCROLL or WM_VSCROLL to the parent. Both stay silent while
 * a QuietScope marks the widget through a dynamic property; SetButtonCheck uses this so that a
 * change made by code raises no notification. The remaining functions keep a created widget in
 * step later: style changes, focus notifications, fonts, check states, mnemonic text and the width
 * of a fixed field.
 */
#include "platform/ui/ControlFactory.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QTextDocument>

#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/HostWidget.h"
#include "platform/ui/ListCtrlWidget.h"
#include "platform/ui/StaticLabel.h"
#include "platform/ui/TabCtrlWidget.h"
#include "platform/ui/TreeCtrlWidget.h"
#include "platform/ui/UpDownWidget.h"

namespace {

// Dynamic property that is set on a widget while a QuietScope is open on it.
constexpr const char* kQuietProperty = "lmQuiet";

// FromWidget's answer counts only when that CWnd's own widget is w, so signals from a widget that
// is not wrapped directly reach no CWnd.
CWnd* Wrapper(QWidget* w) {
    CWnd* wnd = CWnd::FromWidget(w);
    return wnd && wnd->GetWidget() == w ? wnd : nullptr;
}

// Does nothing for a quiet widget or one without a CWnd of its own.
void Notify(QWidget* w, UINT code) {
    if (QuietScope::IsQuiet(w))
        return;
    if (CWnd* wnd = Wrapper(w))
        wnd->NotifyParentCommand(code);
}

// Needs a parent to send to. Each listed QAbstractSlider action maps to an SB_ code, and any other
// action is reported as SB_THUMBPOSITION. sliderPosition already holds the action's new position,
// but pos travels in the high word of wParam, so only its low 16 bits arrive. lParam is the
// control's CWnd.
void Scroll(QWidget* w, bool vertical, int action, int pos) {
    CWnd* wnd = Wrapper(w);
    if (!wnd || !wnd->GetParent() || QuietScope::IsQuiet(w))
        return;
    UINT code = SB_THUMBPOSITION;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: break;
    }
    wnd->GetParent()->SendMessage(vertical ? WM_VSCROLL : WM_HSCROLL,
                                  MAKEWPARAM(code, static_cast<unsigned>(pos)),
                                  reinterpret_cast<LPARAM>(wnd));
}

// The combo box tells its parent when the list drops down and closes.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    // CBN_DROPDOWN goes out before the list opens, and CBN_CLOSEUP after it has closed.
    void showPopup() override {
        Notify(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        Notify(this, CBN_CLOSEUP);
    }
};

// ES_MULTILINE picks a QPlainTextEdit, otherwise a single-line QLineEdit is made. Both send
// EN_UPDATE and then EN_CHANGE on each text change, including changes made by code, unless the
// widget is quiet.
QWidget* MakeEdit(DWORD style, QWidget* parent) {
    if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(style & ES_READONLY);
        // ES_AUTOHSCROLL means no wrapping; otherwise lines wrap at the widget's width.
        e->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                     : QPlainTextEdit::WidgetWidth);
        // Tab moves the focus on instead of entering a tab character.
        e->setTabChangesFocus(true);
        // Scroll bars only where the style asks for them, as a plain multi-line edit has none.
        e->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e]() {
            Notify(e, EN_UPDATE);
            Notify(e, EN_CHANGE);
        });
        return e;
    }
    auto* e = new QLineEdit(parent);
    e->setReadOnly(style & ES_READONLY);
    if (style & ES_PASSWORD)
        e->setEchoMode(QLineEdit::Password);
    if (style & ES_NUMBER)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    if (style & ES_RIGHT)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (style & ES_CENTER)
        e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QObject::connect(e, &QLineEdit::textChanged, e, [e]() {
        Notify(e, EN_UPDATE);
        Notify(e, EN_CHANGE);
    });
    return e;
}

QWidget* MakeButton(DWORD style, QWidget* parent) {
    const DWORD type = style & BS_TYPEMASK;
    QAbstractButton* b = nullptr;
    switch (type) {
    case BS_GROUPBOX:
        return new QGroupBox(QStringLiteral(" "), parent); // an empty title's line (CWnd)
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new QCheckBox(parent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        b = c;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        b = new QRadioButton(parent);
        break;
    default: {
        auto* p = new QPushButton(parent);
        // With autoDefault off, Qt does not make a focused push button the default, so only
        // BS_DEFPUSHBUTTON is default.
        p->setAutoDefault(false);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        if (style & BS_PUSHLIKE)
            p->setCheckable(true);
        b = p;
        break;
    }
    }
    QObject::connect(b, &QAbstractButton::clicked, b, [b]() {
        // Template radio groups keep their exclusivity themselves (Qt's own groups are per
        // parent widget, ours run from one WS_GROUP control to the next).
        auto* r = qobject_cast<QRadioButton*>(b);
        // A radio that is not auto-exclusive is checked by hand. Every other radio with the same
        // valid group property in the same top-level window is unchecked; without the property,
        // only this radio changes. BN_CLICKED follows in every case.
        if (r && !r->autoExclusive()) {
            r->setChecked(true);
            const QVariant group = r->property(kRadioGroupProperty);
            if (group.isValid())
                for (auto* other : r->window()->findChildren<QRadioButton*>())
                    if (other != r && other->property(kRadioGroupProperty) == group)
                        other->setChecked(false);
        }
        Notify(b, BN_CLICKED);
    });
    return b;
}

QWidget* MakeCombo(DWORD style, QWidget* parent) {
    auto* c = new ComboWidget(parent);
    // The low two style bits hold the combo type: CBS_SIMPLE and CBS_DROPDOWN get an edit field,
    // CBS_DROPDOWNLIST does not.
    const DWORD type = style & 0x3;
    c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    // Pressing Enter in the edit field adds no item to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    // activated fires only on a user's choice, so a selection set by code sends neither
    // CBN_SELENDOK nor CBN_SELCHANGE.
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [c](int) {
        Notify(c, CBN_SELENDOK);
        Notify(c, CBN_SELCHANGE);
    });
    // textEdited, unlike textChanged, ignores text set by code.
    if (c->lineEdit())
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString&) {
            Notify(c, CBN_EDITUPDATE);
            Notify(c, CBN_EDITCHANGE);
        });
    return c;
}

} // namespace

void SetListBoxColumns(QListWidget* l, bool multiColumn) {
    // Several columns: items run down a column and on into the next, scrolling sideways.
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(multiColumn);
    // Adjust lays the columns out again whenever the size changes. A single column stays fixed,
    // with a vertical scroll bar as needed.
    l->setResizeMode(multiColumn ? QListView::Adjust : QListView::Fixed);
    l->setVerticalScrollBarPolicy(multiColumn ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

namespace {

QWidget* MakeListBox(DWORD style, QWidget* parent, bool checks) {
    auto* l = new QListWidget(parent);
    // LBS_EXTENDEDSEL wins when both multi-select styles are set.
    if (style & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setSortingEnabled(false);
    SetListBoxColumns(l, style & LBS_MULTICOLUMN);
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l]() { Notify(l, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                     [l](QListWidgetItem*) { Notify(l, LBN_DBLCLK); });
    // A check list box reports its check boxes through itemChanged, which fires on any change of
    // an item's data, not only its check.
    if (checks)
        QObject::connect(l, &QListWidget::itemChanged, l,
                         [l](QListWidgetItem*) { Notify(l, CLBN_CHKCHANGE); });
    return l;
}

} // namespace

// Returns a new widget for kind, created with parent as its Qt parent. Dialog, Custom and any
// unlisted kind get a HostWidget.
QWidget* CreateControlWidget(WndKind kind, DWORD style, QWidget* parent) {
    QWidget* w = nullptr;
    switch (kind) {
    case WndKind::Static: {
        auto* l = new StaticLabel(parent);
        const DWORD type = style & SS_TYPEMASK;
        // Only the SS_TYPEMASK type picks the horizontal placement. The text is always vertically
        // centred and plain, so no markup is interpreted.
        l->setAlignment((type == SS_CENTER   ? Qt::AlignHCenter
                         : type == SS_RIGHT ? Qt::AlignRight
                                            : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        if (style & SS_SUNKEN)
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        w = l;
        break;
    }
    case WndKind::Icon: {
        auto* l = new QLabel(parent);
        l->setAlignment(Qt::AlignCenter);
        w = l;
        break;
    }
    case WndKind::Edit: w = MakeEdit(style, parent); break;
    case WndKind::Button: w = MakeButton(style, parent); break;
    case WndKind::ComboBox: w = MakeCombo(style, parent); break;
    case WndKind::ListBox: w = MakeListBox(style, parent, false); break;
    case WndKind::CheckListBox: w = MakeListBox(style, parent, true); break;
    case WndKind::Progress: {
        auto* p = new QProgressBar(parent);
        // Progress bars and sliders both run from 0 to 100 until their owner sets another range.
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        p->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        w = p;
        break;
    }
    case WndKind::UpDown: w = new UpDownWidget(style, parent); break;
    case WndKind::ListCtrl: w = new ListCtrlWidget(style, parent); break;
    case WndKind::TabCtrl: w = new TabCtrlWidget(style, parent); break;
    case WndKind::TreeCtrl: w = new TreeCtrlWidget(style, parent); break;
    case WndKind::Slider: {
        auto* s = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(0, 100);
        s->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
        const bool vertical = style & TBS_VERT;
        QObject::connect(s, &QAbstractSlider::actionTriggered, s,
                         [s, vertical](int action) { Scroll(s, vertical, action, s->sliderPosition()); });
        w = s;
        break;
    }
    case WndKind::ScrollBar: {
        const bool vertical = style & SBS_VERT;
        auto* s = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        QObject::connect(s, &QAbstractSlider::actionTriggered, s,
                         [s, vertical](int action) { Scroll(s, vertical, action, s->sliderPosition()); });
        // A right click on a scroll-bar control is its parent's context menu (a view offers
        // its own popup there), not the toolkit's scrolling menu.
        s->setContextMenuPolicy(Qt::NoContextMenu);
        w = s;
        break;
    }
    case WndKind::Dialog:
    case WndKind::Custom:
    default:
        w = new HostWidget(parent);
        // A host widget takes focus by click and Tab only with WS_TABSTOP.
        if (style & WS_TABSTOP)
            w->setFocusPolicy(Qt::StrongFocus);
        break;
    }
    // Labels, icons and progress bars never take focus unless WS_TABSTOP asks for it; other
    // controls keep the policy they were given.
    if (kind != WndKind::Custom && kind != WndKind::Dialog && !(style & WS_TABSTOP) &&
        (kind == WndKind::Static || kind == WndKind::Icon || kind == WndKind::Progress))
        w->setFocusPolicy(Qt::NoFocus);
    return w;
}

// Widens a field that neither wraps nor scrolls so its longest line shows whole. It never lowers
// the minimum width.
void FitFieldToLines(QPlainTextEdit* field) {
    if (!field || field->lineWrapMode() != QPlainTextEdit::NoWrap ||
        field->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
        field->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return;
    const QFontMetrics fm(field->font());
    int widest = 0;
    for (const QString& line : field->toPlainText().split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The document's margins, the frame and the caret beside the last character.
    const int need = widest + 2 * static_cast<int>(std::ceil(field->document()->documentMargin())) +
                     2 * field->frameWidth() + field->cursorWidth() + 1;
    if (need <= field->minimumWidth())
        return;
    // The maximum is raised first when needed, so the new minimum never exceeds it.
    if (field->maximumWidth() < need)
        field->setMaximumWidth(need);
    field->setMinimumWidth(need);
}

// Re-applies the style bits a created widget can change in place: read-only edits, the default
// push button, list and tab control styles, and list box columns. Columns change only when
// LBS_MULTICOLUMN flipped, and only the first matching widget type is updated.
void StyleChanged(CWnd* wnd, DWORD oldStyle) {
    QWidget* w = wnd->GetWidget();
    const DWORD style = wnd->GetStyle();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(style & ES_READONLY);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setReadOnly(style & ES_READONLY);
    else if (auto* p = qobject_cast<QPushButton*>(w))
        p->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    else if (auto* l = dynamic_cast<ListCtrlWidget*>(w))
        l->SetStyle(style);
    else if (auto* t = dynamic_cast<TabCtrlWidget*>(w))
        t->SetStyle(style);
    else if (auto* lb = qobject_cast<QListWidget*>(w); lb && ((oldStyle ^ style) & LBS_MULTICOLUMN))
        SetListBoxColumns(lb, style & LBS_MULTICOLUMN);
    (void)oldStyle;
}

// Sends EN_, CBN_ or LBN_ focus notifications for edits, combo boxes and list boxes; other
// controls send nothing.
void NativeFocusNotify(CWnd* wnd, bool gotFocus) {
    QWidget* w = wnd->GetWidget();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        wnd->NotifyParentCommand(gotFocus ? EN_SETFOCUS : EN_KILLFOCUS);
    else if (qobject_cast<QComboBox*>(w))
        wnd->NotifyParentCommand(gotFocus ? CBN_SETFOCUS : CBN_KILLFOCUS);
    else if (qobject_cast<QListWidget*>(w))
        wnd->NotifyParentCommand(gotFocus ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ApplyFont(CWnd* wnd, CFont* font) {
    QWidget* w = wnd->GetWidget();
    if (!w)
        return;
    // A null or uncreated font restores Qt's default font.
    if (!font || !font->IsCreated()) {
        w->setFont(QFont());
        return;
    }
    const LOGFONT& lf = font->Data();
    // A negative lfHeight is the character height in pixels; a positive one is the cell height, of
    // which 4/5 is taken. So 20 gives 16 and -13 gives 13. A result of 0, as from 0 or 1, keeps
    // the widget's current pixel size.
    int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 4 / 5;
    if (px == 0)
        px = QFontInfo(w->font()).pixelSize();
    w->setFont(GdiText::MakeFont(lf, px));
}

// Removes mnemonic ampersands: '&File' gives 'File', '&&' gives one '&', and a lone '&' at the end
// is dropped.
QString StripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&');
            if (i + 1 < text.size())
                ++i;
            else
                continue;
            if (text[i] == QLatin1Char('&'))
                continue;
        }
        out += text[i];
    }
    return out;
}

void SetButtonCheck(QAbstractButton* button, int check) {
    // The widget stays quiet for the whole call, so the change raises no notification to the
    // parent.
    QuietScope quiet(button);
    if (auto* c = qobject_cast<QCheckBox*>(button)) {
        // 2 is the indeterminate state; any other non-zero value means checked.
        c->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
        return;
    }
    // Plain push buttons ignore the call.
    if (!button->isCheckable())
        return;
    // Unchecking one radio button of an exclusive group by code must be possible; Qt refuses
    // it while the button is exclusive.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(check != 0);
    button->setAutoExclusive(exclusive);
}

int GetButtonCheck(const QAbstractButton* button) {
    // Returns 2 for indeterminate, 1 for checked and 0 otherwise.
    if (auto* c = qobject_cast<const QCheckBox*>(button))
        return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
    return button->isChecked() ? 1 : 0;
}

// Remembers whether the widget was already quiet, so nested scopes restore the outer state instead
// of clearing it. A null widget makes the scope do nothing.
QuietScope::QuietScope(QWidget* widget) : m_widget(widget), m_old(IsQuiet(widget)) {
    if (m_widget)
        m_widget->setProperty(kQuietProperty, true);
}

QuietScope::~QuietScope() {
    if (m_widget)
        m_widget->setProperty(kQuietProperty, m_old);
}

bool QuietScope::IsQuiet(const QWidget* widget) {
    return widget && widget->property(kQuietProperty).toBool();
}
