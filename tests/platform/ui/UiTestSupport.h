#pragma once
// Test support for the window layer: one offscreen QApplication for the whole program, a
// message-box recorder and a modal-dialog answerer installed for a scope. The tests of the
// controls built on this layer use it too. Every test of a program that links it starts
// alone and must end what it made (TestIsolation.cpp).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/MessageBox.h"
#include "platform/ui/ModalHooks.h"

class QImage;
class QWidget;

// Creates the application on first use (offscreen unless a platform is set).
void EnsureApplication();
// Delivers pending events, timers included, for about ms milliseconds.
void PumpFor(int ms);
// Delivers pending events until done() holds or deadlineMs have passed; answers done().
// A wait for what another process or a socket brings, however loaded the machine.
bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 20000);
// The entries of the shown combo boxes under root that their box cuts (the text wider than
// the box's text field, by the style's own measure).
std::vector<std::string> CutComboEntries(QWidget* root);
// The pixels in which two pictures differ; every pixel when their sizes differ.
std::size_t DifferingPixels(const QImage& a, const QImage& b);

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    std::vector<std::string> texts;

private:
    MessageBoxHandler m_old;
};

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<int(CDialog&)> fn);
    ~ModalAnswer();

private:
    ModalDialogHandler m_old;
};
