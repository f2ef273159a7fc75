/*
 * A tab row that is its own view: the constructor builds the tab font from the application's
 * message-box font and routes each reflected tab notification to a virtual hook. Create then makes
 * the window and applies that font.
 */
#include "common/controls/CTabView.h"

#include <cmath>
#include <cstring>

#include <QApplication>
#include <QFont>

#include "platform/ui/UiText.h"

CTabView::CTabView() {
    // A copy of the desktop's message font.
    LOGFONT lf;
    if (QCoreApplication::instance()) {
        const QFont f = QApplication::font("QMessageBox");
        // A font sized in points is converted at 96 per inch: 9 pt gives 9 * 96 / 72 = 12 pixels.
        const int px = f.pixelSize() > 0 ? f.pixelSize()
                                         : static_cast<int>(std::lround(f.pointSizeF() * 96 / 72));
        // The negative height asks for a character height rather than a cell height.
        lf.lfHeight = -px;
        lf.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
        const CString face = FromQString(f.family());
        std::strncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    }
    m_font.CreateFontIndirect(&lf);

    // Each handler calls its hook, sets a result of 0 and returns true so the notification counts
    // as handled.
    MapReflectNotify(TCN_SELCHANGE, [this](NMHDR*, LRESULT* result) {
        OnTabSelChange();
        *result = 0;
        return true;
    });
    MapReflectNotify(TCN_SELCHANGING, [this](NMHDR*, LRESULT* result) {
        OnTabSelChanging();
        *result = 0;
        return true;
    });
    MapReflectNotify(NM_CLICK, [this](NMHDR*, LRESULT* result) {
        OnTabClick();
        *result = 0;
        return true;
    });
    MapReflectNotify(NM_RCLICK, [this](NMHDR*, LRESULT* result) {
        OnTabRightClick();
        *result = 0;
        return true;
    });
    MapReflectNotify(TCN_KEYDOWN, [this](NMHDR* hdr, LRESULT* result) {
        // For this code the header is the start of the larger key-down structure, which carries
        // the key and its flags.
        const auto* key = reinterpret_cast<const NMTCKEYDOWN*>(hdr);
        OnTabKeyDown(key->wVKey, key->flags);
        *result = 0;
        return true;
    });
}

CTabView::~CTabView() = default;

BOOL CTabView::Create(CWnd* parent, const RECT& rect, UINT id) {
    if (!CTabCtrl::Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id))
        return FALSE;
    SetMinTabWidth(1);
    SetFont(&m_font, TRUE);
    return TRUE;
}

void CTabView::OnTabSelChange() {
    // A derived view that overrides this hook without calling it gets no update on a tab change.
    OnUpdate(nullptr, kHintTabChanged, nullptr);
}
