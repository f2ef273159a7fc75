// Every test of a program that drives windows starts where a fresh program would, whatever ran
// before it in the same process (a developer runs a program whole, or shuffled; ctest runs
// one test a process and would never see the difference):
// - the profile store is empty: a view or dialog writes its settings as it goes, and those
//   must not open the next test's windows differently;
// - no key is held: a test that sent a key press with Ctrl leaves the window layer's key
//   state thinking Ctrl is down, and the next test's clicks would take Ctrl's meaning.
// What a test must end itself fails that test here: a top-level window it made and left
// (its timers and filters live on with it), an open popup or modal loop, and a modal hook
// (message box, dialogs, menus, trackers, pointer, clock, printing) not given back.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/WndEventFilter.h"

namespace {

// The kind of handler a hook holds ("none" when empty), the hook left as it was.
template <class Handler>
std::string HandlerKind(Handler (*set)(Handler)) {
    Handler h = set(nullptr);
    std::string kind = h ? h.target_type().name() : "none";
    set(std::move(h));
    return kind;
}

std::vector<std::pair<const char*, std::string>> Hooks() {
    return {{"message box", HandlerKind(&SetMessageBoxHandler)},
            {"modal dialog", HandlerKind(&SetModalDialogHandler)},
            {"file dialog", HandlerKind(&SetFileDialogHandler)},
            {"folder browser", HandlerKind(&SetFolderBrowseHandler)},
            {"colour dialog", HandlerKind(&SetColorDialogHandler)},
            {"font dialog", HandlerKind(&SetFontDialogHandler)},
            {"popup menu", HandlerKind(&SetPopupMenuHandler)},
            {"tracker", HandlerKind(&SetTrackerHandler)},
            {"pointer warp", HandlerKind(&SetPointerWarpHandler)},
            {"tick clock", HandlerKind(&SetTickClockHandler)},
            {"print dialog", HandlerKind(&SetPrintDialogHandler)}};
}

// Windows of their own: a window with a parent goes with it.
std::vector<QWidget*> TopLevelWindows() {
    std::vector<QWidget*> out;
    if (qApp)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                out.push_back(w);
    return out;
}

// Lets go of every key the window layer holds for down, as fingers leave the keyboard: each
// held key, and each side of Shift, Ctrl and Alt by its X key symbol (a side is kept apart
// from the key). Then a key without modifiers, because Qt takes its own modifier state from
// the last key press sent by code, and the window layer reads that too.
void ReleaseHeldKeys() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget receiver; // any widget: the key state is kept before the event finds its window
    const auto send = [&receiver](QEvent::Type type, int key, quint32 nativeKey = 0) {
        QKeyEvent event(type, key, Qt::NoModifier, 0, nativeKey, 0);
        QCoreApplication::sendEvent(&receiver, &event);
    };
    for (int vk = 1; vk < 256; ++vk)
        if (GetKeyState(vk) < 0)
            if (const int key = QtKeyFromVirtualKey(static_cast<UINT>(vk)))
                send(QEvent::KeyRelease, key);
    const std::pair<int, quint32> sides[] = {{Qt::Key_Shift, 0xffe1},   {Qt::Key_Shift, 0xffe2},
                                             {Qt::Key_Control, 0xffe3}, {Qt::Key_Control, 0xffe4},
                                             {Qt::Key_Alt, 0xffe9},     {Qt::Key_Alt, 0xffea}};
    for (const auto& [key, symbol] : sides)
        send(QEvent::KeyRelease, key, symbol);
    if (QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
        send(QEvent::KeyPress, Qt::Key_unknown);
        send(QEvent::KeyRelease, Qt::Key_unknown);
    }
}

class TestIsolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        SetProfileStore(nullptr);
        m_windows.clear();
        for (QWidget* w : TopLevelWindows())
            m_windows.emplace_back(w);
        m_hooks = Hooks();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        if (qApp) {
            // Windows closed by the test go once the deletions it posted are delivered.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWidget* w : TopLevelWindows())
                if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
                    ADD_FAILURE() << "the test left a window: " << w->metaObject()->className()
                                  << " '" << w->windowTitle().toStdString() << "'"
                                  << (w->isVisible() ? " (shown)" : " (hidden)");
            if (QWidget* popup = QApplication::activePopupWidget())
                ADD_FAILURE() << "the test left a popup open: " << popup->metaObject()->className();
            if (QWidget* modal = QApplication::activeModalWidget())
                ADD_FAILURE() << "the test left a modal window open: '"
                              << modal->windowTitle().toStdString() << "'";
        }
        const auto hooks = Hooks();
        for (size_t i = 0; i < hooks.size(); ++i)
            if (hooks[i].second != m_hooks[i].second)
                ADD_FAILURE() << "the test did not give back the " << hooks[i].first << " hook";
        ReleaseHeldKeys();
        SetProfileStore(nullptr);
        m_windows.clear();
    }

    std::vector<QPointer<QWidget>> m_windows;
    std::vector<std::pair<const char*, std::string>> m_hooks;
};

} // namespace

void InstallTestIsolation() {
    static const bool installed = [] {
        testing::UnitTest::GetInstance()->listeners().Append(new TestIsolation);
        return true;
    }();
    (void)installed;
}

namespace {
// At start, so that the first test is watched from its beginning.
const bool kInstalled = (InstallTestIsolation(), true);
} // namespace
