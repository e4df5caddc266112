#include "platform/posix/unix_window_bus.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tarvex::posix {
namespace {

constexpr std::size_t kDatagramSize = 16;

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

enum class Probe { Alive, Absent, Stale };

// Whether a live window holds the path. A file nobody listens on is stale and is removed, so a
// dead program never leaves its title taken.
Probe ProbeWindow(const std::string& path) {
    sockaddr_un address{};
    if (!MakeAddress(path, address)) return Probe::Absent;
    const int fd = NewSocket();
    if (fd < 0) return Probe::Absent;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (rc == 0) return Probe::Alive;
    if (error == ECONNREFUSED) {
        ::unlink(path.c_str());
        return Probe::Stale;
    }
    return Probe::Absent;
}

void PutLittleEndian(std::uint8_t* out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t GetLittleEndian(const std::uint8_t* in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{in[i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

bool EnsureDirectory(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
    return false;
}

}  // namespace

std::string BusDirectory() {
    if (const char* dir = std::getenv("TARVEX_WINDOW_BUS"); dir != nullptr && *dir != '\0')
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/tarvex-windows";
    }
    return "/tmp/tarvex-windows-" + std::to_string(::getuid());
}

std::string EncodeTitle(const std::string& title) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : title) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                           (b >= '0' && b <= '9') || b == '.' || b == '_' || b == '-';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
    }
    return out;
}

std::string SocketPathOf(const std::string& title) {
    return BusDirectory() + "/" + EncodeTitle(title);
}

bool UnixWindowBus::FindWindow(const std::string& title) {
    return ProbeWindow(SocketPathOf(title)) == Probe::Alive;
}

bool UnixWindowBus::PostMessage(const std::string& title, const WindowMessage& message) {
    const std::string path = SocketPathOf(title);
    sockaddr_un address{};
    if (!MakeAddress(path, address)) return false;
    std::array<std::uint8_t, kDatagramSize> datagram{};
    PutLittleEndian(&datagram[0], message.message);
    PutLittleEndian(&datagram[4], message.wParam);
    PutLittleEndian(&datagram[8], message.lParam);
    const int fd = NewSocket();
    if (fd < 0) return false;
    // Non-blocking: a window that does not read its messages never stalls the sender.
    const ssize_t sent = ::sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (sent == static_cast<ssize_t>(datagram.size())) return true;
    if (error == ECONNREFUSED) ::unlink(path.c_str());
    return false;
}

WindowEndpoint::~WindowEndpoint() {
    Close();
}

bool WindowEndpoint::Open(const std::string& title) {
    Close();
    const std::string dir = BusDirectory();
    if (!EnsureDirectory(dir)) return false;
    const std::string path = SocketPathOf(title);
    sockaddr_un address{};
    if (!MakeAddress(path, address)) return false;
    if (ProbeWindow(path) == Probe::Alive) return false;
    ::unlink(path.c_str());  // a file that is no socket at all
    const int fd = NewSocket();
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void WindowEndpoint::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
    fd_ = -1;
    path_.clear();
}

bool WindowEndpoint::Rename(const std::string& title) {
    if (SocketPathOf(title) == path_) return true;
    return Open(title);
}

std::optional<WindowMessage> WindowEndpoint::Receive() {
    if (fd_ < 0) return std::nullopt;
    for (;;) {
        std::array<std::uint8_t, 64> buffer{};
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n < 0) return std::nullopt;
        // Anything that is not one whole message is dropped.
        if (n != static_cast<ssize_t>(kDatagramSize)) continue;
        return WindowMessage{GetLittleEndian(&buffer[0]), GetLittleEndian(&buffer[4]),
                             GetLittleEndian(&buffer[8])};
    }
}

bool ClaimInstanceLock(const std::string& name) {
    const std::string dir = BusDirectory();
    if (!EnsureDirectory(dir)) return true;  // no place for a lock: do not stand in the way
    const std::string path = dir + "/" + name + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;  // the descriptor stays open for the life of the process, and the lock with it
}

}  // namespace tarvex::posix
