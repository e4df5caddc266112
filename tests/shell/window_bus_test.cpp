// The window bus's directory against a second local user: a directory someone else made or can
// write to is refused before a lock or a socket is made in it, and the lock never follows a link.
// The second user is played by a child process that drops to "nobody"; without the right to
// change users (not root) those cases are skipped.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/posix/unix_window_bus.hpp"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs the steps as user nobody in a child process; true when they all succeeded.
bool AsSecondUser(const std::function<bool()>& steps) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(steps() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WindowBusDirectory : public ::testing::Test {
  protected:
    WindowBusDirectory() {
        // A shared parent, like /tmp: anyone may create in it, the sticky bit keeps names apart.
        parent = fs::temp_directory_path() / ("tarvex-bus-test-" + std::to_string(::getpid()));
        fs::remove_all(parent);
        fs::create_directories(parent);
        ::chmod(parent.c_str(), 01777);
        bus = (parent / "tarvex-windows").string();
        ::setenv("TARVEX_WINDOW_BUS", bus.c_str(), 1);
    }
    ~WindowBusDirectory() override {
        ::unsetenv("TARVEX_WINDOW_BUS");
        fs::remove_all(parent);
    }
    static bool CanChangeUser() { return ::geteuid() == 0; }

    fs::path parent;
    std::string bus;
};

TEST_F(WindowBusDirectory, AMissingDirectoryIsMadePrivate) {
    std::string problem;
    ASSERT_TRUE(posix::PrepareBusDirectory(bus, &problem)) << problem;
    struct stat info {};
    ASSERT_EQ(::lstat(bus.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_TRUE(posix::ClaimInstanceLock("tarvex-bus-test"));
}

TEST_F(WindowBusDirectory, ADirectoryOpenToOthersOrALinkIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"group and others may write",
         [&] {
             fs::create_directory(bus);
             ::chmod(bus.c_str(), 0777);
         },
         "open to other users (mode 0777)"},
        {"others may enter",
         [&] {
             fs::create_directory(bus);
             ::chmod(bus.c_str(), 0701);
         },
         "open to other users (mode 0701)"},
        {"a link to a private directory",
         [&] {
             fs::create_directory(parent / "real");
             fs::create_directory_symlink(parent / "real", bus);
         },
         "is a symbolic link"},
        {"a plain file", [&] { std::fclose(std::fopen(bus.c_str(), "w")); }, "is not a directory"},
    };
    for (const Case& k : cases) {
        fs::remove_all(bus);
        fs::remove_all(parent / "real");
        k.make();
        std::string problem;
        EXPECT_FALSE(posix::PrepareBusDirectory(bus, &problem)) << k.what;
        EXPECT_NE(problem.find(k.reason), std::string::npos) << k.what << ": " << problem;
        EXPECT_NE(problem.find(bus), std::string::npos) << "the message names the directory";
        EXPECT_FALSE(posix::ClaimInstanceLock("tarvex-table")) << k.what;
        posix::WindowEndpoint endpoint;
        EXPECT_FALSE(endpoint.Open("Tarvex")) << k.what;
    }
}

// The attack: another user makes the directory first, plants the lock as a link to a file of
// their choice and binds the lobby's name to read what the client posts to its lobby.
TEST_F(WindowBusDirectory, ADirectoryPreparedByAnotherUserIsRefused) {
    if (!CanChangeUser()) GTEST_SKIP() << "changing users needs root";
    const std::string target = (parent / "chosen-by-attacker").string();
    const std::string lobby = bus + "/Dalmoor";
    ASSERT_TRUE(AsSecondUser([&] {
        if (::mkdir(bus.c_str(), 0777) != 0 || ::chmod(bus.c_str(), 0777) != 0) return false;
        if (::symlink(target.c_str(), (bus + "/tarvex-table.lock").c_str()) != 0) return false;
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, lobby.c_str(), sizeof address.sun_path - 1);
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }));
    std::string problem;
    EXPECT_FALSE(posix::PrepareBusDirectory(bus, &problem));
    EXPECT_NE(problem.find("belongs to user 65534"), std::string::npos) << problem;
    EXPECT_FALSE(posix::ClaimInstanceLock("tarvex-table"));
    EXPECT_FALSE(fs::exists(target)) << "no file made where the link points";
    posix::UnixWindowBus busPort;
    EXPECT_FALSE(busPort.PostMessage("Dalmoor", WindowMessage{1, 2, 3}))
        << "nothing is posted into a directory that is not ours";
}

// A private directory keeps a second user out of the lock and of every window's name.
TEST_F(WindowBusDirectory, ASecondUserCannotTouchAPrivateDirectory) {
    if (!CanChangeUser()) GTEST_SKIP() << "changing users needs root";
    ASSERT_TRUE(posix::PrepareBusDirectory(bus, nullptr));
    const std::string lock = bus + "/tarvex-table.lock";
    EXPECT_FALSE(AsSecondUser([&] { return ::symlink("/etc/passwd", lock.c_str()) == 0; }));
    EXPECT_FALSE(AsSecondUser([&] { return ::mkdir((bus + "/Dalmoor").c_str(), 0777) == 0; }));
    EXPECT_TRUE(posix::ClaimInstanceLock("tarvex-table"));
}

// Our own link in our own directory (left by a broken tool): the lock still does not follow it.
TEST_F(WindowBusDirectory, TheLockNeverFollowsALink) {
    ASSERT_TRUE(posix::PrepareBusDirectory(bus, nullptr));
    const std::string target = (parent / "elsewhere").string();
    fs::create_symlink(target, bus + "/tarvex-link-test.lock");
    EXPECT_FALSE(posix::ClaimInstanceLock("tarvex-link-test"));
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace tarvex
