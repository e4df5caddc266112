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
#include <cstdio>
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

}  // namespace

bool PrepareBusDirectory(const std::string& dir, std::string* problem) {
    const auto refuse = [&](const std::string& why) {
        if (problem != nullptr) *problem = "the window bus directory " + dir + " " + why;
        return false;
    };
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::string("cannot be made: ") + std::strerror(errno));
    // Whoever else can write here could plant the lock as a link, hold it, or take the lobby's
    // name and read what the client tells its lobby: only a directory of our own will do.
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0)
        return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISLNK(info.st_mode)) return refuse("is a symbolic link; remove it");
    if (!S_ISDIR(info.st_mode)) return refuse("is not a directory; remove it");
    if (info.st_uid != ::geteuid()) {
        return refuse("belongs to user " + std::to_string(info.st_uid) + ", not to user " +
                      std::to_string(::geteuid()) + "; remove it");
    }
    if ((info.st_mode & 0077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return refuse(std::string("is open to other users (mode ") + mode +
                      "); make it private with chmod 700");
    }
    return true;
}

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
    if (!PrepareBusDirectory(dir, nullptr)) return false;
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
    if (!PrepareBusDirectory(dir, nullptr)) return false;
    const std::string path = dir + "/" + name + ".lock";
    // Never through a link: the lock is a file of our own in our own directory.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno != ELOOP;  // no lock file at all does not stand in the way
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    return true;  // the descriptor stays open for the life of the process, and the lock with it
}

}  // namespace tarvex::posix
