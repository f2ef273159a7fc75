#pragma once
class QListWidget;
// Making the Qt widget of each window kind and turning the widget's own signals into the
// notifications its parent expects. Shared by CWnd::CreateControl and the dialog builder.
#include <QString>

#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"

class QAbstractButton;
class QPlainTextEdit;
class QWidget;

// The radio group a template radio button belongs to (an int property of the widget).
constexpr const char* kRadioGroupProperty = "lmRadioGroup";

// Builds the widget for kind with the style bits; qtParent may be null.
QWidget* CreateControlWidget(WndKind kind, DWORD style, QWidget* qtParent);

// Re-applies style bits that have a widget counterpart after ModifyStyle.
void StyleChanged(CWnd* wnd, DWORD oldStyle);
// EN_SETFOCUS and its kin for the native controls.
void NativeFocusNotify(CWnd* wnd, bool gotFocus);
// Sets the widget's font from a logical font (null: the default font).
void ApplyFont(CWnd* wnd, CFont* font);

// '&' marks a mnemonic in window texts; "&&" is a literal '&'.
QString StripMnemonic(const QString& text);
// Check state 0 unchecked, 1 checked, 2 indeterminate.
void SetButtonCheck(QAbstractButton* button, int check);
int GetButtonCheck(const QAbstractButton* button);

// Runs fn with the widget's change notifications held back: programmatic changes of a
// selection do not notify, user changes do.
class QuietScope {
public:
    explicit QuietScope(QWidget* widget);
    ~QuietScope();
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    static bool IsQuiet(const QWidget* widget);

private:
    QWidget* m_widget;
    bool m_old;
};

// A list box in one column or in several (LBS_MULTICOLUMN).
void SetListBoxColumns(QListWidget* list, bool multiColumn);

// A multi-line field that neither wraps nor scrolls (a value field of a measurement dialog)
// cuts a line longer than its width, and a cut value reads as another: the text the program
// puts into it widens it to its longest line. It never narrows, so that a dialog does not
// jump with its values; other multi-line edits are left alone.
void FitFieldToLines(QPlainTextEdit* field);
