#pragma once
// What the X server and the window manager say of a window, for the in-process desktop cases
// (run by desktop.py's session: an X server of their own with openbox). A case that asked the
// window manager for something waits for its answer, never for a while: Settle makes a round
// trip through the manager, which deals with requests in the order they came.
#include <optional>

#include <QRect>
#include <QtGlobal>
#include <gtest/gtest.h>

class QWidget;

// How long the window manager may take to answer, on a slow machine under load.
constexpr int kAnswerMs = 60000;

// The frame as the window manager put it: the outermost window that holds the widget's own,
// on the root. None while the window is not mapped or not framed.
std::optional<QRect> Framed(const QWidget* w);
// Whether the window manager has the window maximised both ways (_NET_WM_STATE).
bool MaximizedOnServer(const QWidget* w);
// Asks the window manager to restore a maximised window, as a user's double click on its
// title bar does: the program only hears of it.
void RestoreByWindowManager(const QWidget* w);
// A round trip through the window manager: true once it has dealt with every request made of
// it before, the program's included; false when it does not answer within deadlineMs.
bool WindowManagerAnswered(const QWidget* w, qint64 deadlineMs);
// Waits until the window shows inside the window manager's frame, the manager has answered
// everything asked of it (a second round trip finds the frame as the first left it, the
// program's reactions to the answers included), and the program has read the answers.
::testing::AssertionResult Settle(const QWidget* w);
// Waits until the window manager has the window maximised (or not) and the program knows it,
// then as Settle.
::testing::AssertionResult SettleMaximized(const QWidget* w, bool maximized);
