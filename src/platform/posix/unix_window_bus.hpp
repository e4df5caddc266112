#pragma once
// The window bus over Unix datagram sockets: a top-level window with title T is a socket bound
// at <dir>/<T percent-encoded>; a message is one 16-byte datagram of four little-endian 32-bit
// integers (message, wParam, lParam, 0).
#include <optional>
#include <string>

#include "platform/ports/window_bus.hpp"

namespace tarvex::posix {

// $TARVEX_WINDOW_BUS, else $XDG_RUNTIME_DIR/tarvex-windows, else /tmp/tarvex-windows-<uid>.
std::string BusDirectory();
// Makes the directory (mode 0700) when it is missing. False, with the reason in problem, when it
// cannot be made or is not a private directory of this user: not a directory, a symbolic link,
// owned by another user, or open to others.
bool PrepareBusDirectory(const std::string& dir, std::string* problem);
// Every byte outside A-Za-z0-9._- written as %XX.
std::string EncodeTitle(const std::string& title);
std::string SocketPathOf(const std::string& title);

class UnixWindowBus : public WindowBus {
  public:
    bool FindWindow(const std::string& title) override;
    bool PostMessage(const std::string& title, const WindowMessage& message) override;
};

// One window's own socket, on which its messages arrive. The socket file is removed again when
// the window goes away.
class WindowEndpoint {
  public:
    WindowEndpoint() = default;
    ~WindowEndpoint();
    WindowEndpoint(const WindowEndpoint&) = delete;
    WindowEndpoint& operator=(const WindowEndpoint&) = delete;

    // Binds the socket of the title, clearing a stale file a dead program left behind. False
    // when a live window already holds the title or the socket cannot be made.
    bool Open(const std::string& title);
    void Close();
    // Re-registers under another title (a caption change).
    bool Rename(const std::string& title);
    int Descriptor() const { return fd_; }
    // The next waiting message, if any; never blocks.
    std::optional<WindowMessage> Receive();
    const std::string& Path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_;
};

// A per-user lock in the bus directory that only one table client can hold; released when the
// process ends, however it ends. False when another client holds it, when the directory is not
// private, or when the lock's name is a symbolic link.
bool ClaimInstanceLock(const std::string& name);

}  // namespace tarvex::posix
