// Replies of a SOCKS5 proxy: the client starts with a line that names one (proxy type 5), so
// the greeting is out, and every read that arrives goes through OnSocketData to the reply parser
// while conn.toProxy is set, and to the receive ring once the handshake is done. Byte 0 picks
// the line (with credentials, without, a server named by host name); then reads, each a length
// byte and that many bytes; a length of 0 is the proxy closing the connection.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "app/events.hpp"
#include "app/start_up.hpp"
#include "core/client.hpp"
#include "prepared_table.hpp"

namespace {

const std::array<std::string, 3> kLines{
    "alice$k3y$10.1.2.3$7000$x$5$127.0.0.1$1080$pu$pw$0$$$",
    "alice$k3y$10.1.2.3$7000$x$5$127.0.0.1$1080$$$0$$$",
    "alice$k3y$game.example$7000$x$5$127.0.0.1$1080$pu$pw$0$$$",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    if (size < 1) return -1;
    fuzz::FuzzHarness h;
    Client& c = h.c();
    if (!StartUp(c, kLines[data[0] % kLines.size()]) || !c.conn.toProxy)
        __builtin_trap();  // the line names a proxy: the handshake must be under way
    std::size_t at = 1;
    while (at < size && !c.terminated) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        if (length == 0) {
            OnSocketClosed(c);
        } else {
            OnSocketData(c, std::span(data + at, length));
            at += length;
        }
        h.Ticks(3);
    }
    // Whatever game frames came after the handshake, and the watch of a closed socket.
    h.timers.RunFor(0.05 * (static_cast<double>(size) / kFrameSize + 4) * 2 + 2);
    return 0;
}
