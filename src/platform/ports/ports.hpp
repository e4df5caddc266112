#pragma once
// The world as the core sees it. The shell fills this with real implementations, tests with
// fakes; the core never reaches past it.
#include "platform/ports/dialogs.hpp"
#include "platform/ports/files.hpp"
#include "platform/ports/journal_files.hpp"
#include "platform/ports/process.hpp"
#include "platform/ports/random.hpp"
#include "platform/ports/shell.hpp"
#include "platform/ports/socket.hpp"
#include "platform/ports/sound_output.hpp"
#include "platform/ports/timers.hpp"
#include "platform/ports/video_component.hpp"
#include "platform/ports/web_view.hpp"
#include "platform/ports/window_bus.hpp"

namespace tarvex {

struct Ports {
    Socket* socket = nullptr;
    Timers* timers = nullptr;
    WindowBus* bus = nullptr;
    Dialogs* dialogs = nullptr;
    Files* files = nullptr;
    Process* process = nullptr;
    WebView* web = nullptr;
    Random* random = nullptr;         // none: every draw is 0
    SoundOutput* sound = nullptr;     // none: silent
    Shell* shell = nullptr;           // may be absent: nothing is opened then
    JournalFiles* journal = nullptr;  // none: no match journal is kept
    VideoComponent* video = nullptr;  // none: the table runs without video
};

}  // namespace tarvex
