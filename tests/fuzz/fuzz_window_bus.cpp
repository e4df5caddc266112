// Datagrams on the table window's socket of the window bus: sent from another socket as the
// lobby would, received and decoded by the real endpoint, and each message it yields handed to
// OnWindowMessage, as the shell does. Byte 0 picks the table (logged in, seated, our turn,
// settled). Then records: a byte with the datagram's length (bits 0-4) and the quarter seconds
// to let pass after it (bits 5-7), then the datagram.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "app/events.hpp"
#include "core/client.hpp"
#include "platform/posix/unix_window_bus.hpp"
#include "prepared_table.hpp"

namespace {

using tarvex::fuzz::Stage;
constexpr std::array<Stage, 4> kStages{Stage::LoggedIn, Stage::Seated, Stage::OurTurn,
                                       Stage::Settled};

// The bus of this process: its own folder, the table's endpoint and the lobby's sending socket.
struct Bus {
    Bus() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvex-fuzz-bus-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        ::setenv("TARVEX_WINDOW_BUS", folder.c_str(), 1);
        if (!endpoint.Open("Tarvex")) std::abort();
        sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, endpoint.Path().c_str(), sizeof address.sun_path - 1);
        if (sender < 0 ||
            ::connect(sender, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            std::abort();
    }
    ~Bus() {
        ::close(sender);
        endpoint.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    tarvex::posix::WindowEndpoint endpoint;
    int sender = -1;
};

Bus& TheBus() {
    static Bus bus;
    return bus;
}

// Every message waiting, to the client; nothing is left for the next input either way.
void Drain(tarvex::Client* c) {
    while (const auto message = TheBus().endpoint.Receive()) {
        if (c != nullptr) tarvex::OnWindowMessage(*c, *message);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheBus();
    tarvex::fuzz::CheckEveryStage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    if (size < 1) return -1;
    Drain(nullptr);
    fuzz::FuzzHarness h;
    if (!fuzz::Prepare(h, kStages[data[0] % kStages.size()])) __builtin_trap();
    Client& c = h.c();
    std::size_t at = 1;
    while (at < size && !c.terminated) {
        const std::size_t length = std::min<std::size_t>(data[at] & 0x1F, size - at - 1);
        const double seconds = 0.25 * (data[at] >> 5);
        ++at;
        if (::send(TheBus().sender, data + at, length, 0) < 0) std::abort();
        at += length;
        Drain(&c);
        h.timers.RunFor(seconds);
    }
    Drain(nullptr);
    return 0;
}
