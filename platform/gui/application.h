#pragma once
// The application object: the message loop on the toolkit, the exception
// boundary of every dispatch, and the services the base layer routes
// through replaceable providers (UI dispatcher, clipboard, message boxes).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/gui_types.h"

namespace nv::platform {

class TApplication {
public:
    // Creates the toolkit's application when none exists yet and installs the
    // services (dispatcher, system clipboard, real message boxes).
    TApplication(int& argc, char** argv);
    ~TApplication();
    static TApplication* Instance();

    int Run();             // the main loop until Terminate
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Runs what is waiting (posted messages, input, paints, timers) and returns.
    void ProcessMessages();
    // Runs the loop until pred() holds or timeoutMs passes; returns pred().
    bool ProcessUntil(const std::function<bool()>& pred, int timeoutMs);

    const std::string& Title() const;
    void SetTitle(const std::string& title);

    // The class library's exception handling: OnException when assigned,
    // else the message in a box (a full stop added when the text lacks one).
    // An EAbort is silent.
    void HandleException(std::exception_ptr e);
    std::function<void(std::exception_ptr)> OnException;
    int ExceptionsHandled() const { return exceptionsHandled_; }

private:
    bool terminated_ = false;
    bool ownsQt_ = false;
    int exceptionsHandled_ = 0;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The silent exception: unwinds without a message.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void Abort();

// Runs fn with exceptions handed to the application (or, without one, to the
// message-box service). Returns false when fn raised.
bool GuardedCall(const std::function<void()>& fn);

// Installs the toolkit-backed services: a UI dispatcher on the toolkit's loop,
// window timers and the held-keys state,
// the system clipboard (CP1252) and real message boxes. Done by TApplication;
// tests call it after creating the toolkit application themselves.
void InstallGuiServices();

// Keyboard and mouse state at the moment of asking.
uint8_t GetShiftByte();       // Shift 2, Ctrl 4, Alt 8
TShiftState GetShiftState();  // ssShift, ssCtrl, ssAlt, ssLeft...
bool IsPrimaryButtonDown();
TPoint GetCursorPos();
// The program's window under a screen point (0: none of its windows is there).
WindowHandle WindowFromPoint(TPoint screen);
// One of the program's windows is the active window.
bool ApplicationActive();
// Tests replace the state a tracking loop polls; empty functions restore it.
void SetInputStateForTesting(std::function<bool()> primaryDown, std::function<TPoint()> cursorPos);

// The bell: sounds and counts (tests read the count).
void Beep();
int BeepCount();

// The primary screen's area in pixels ({0, 0, 1024, 768} without a screen).
TRect ScreenBounds();
// The part of the primary screen that windows may take: the screen less the
// desktop's own panels and docks (ScreenBounds without a screen).
TRect ScreenWorkArea();

// Tick count of the loop (milliseconds, wraps at 32 bits).
uint32_t GetMessageTime();

}  // namespace nv::platform
