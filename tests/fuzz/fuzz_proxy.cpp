// Replies of a SOCKS5 proxy: the client starts with a line that names one (proxy type 5), so
// the handshake's greeting is out and every byte that arrives goes through OnSocketData to the
// reply parser while conn.toProxy is set, and to the receive ring once the handshake is done.
// Byte 0 picks the line (with credentials, without, a server host that is no IPv4 address),
// byte 1 the chunk size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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
    if (size < 2) return -1;
    fuzz::FuzzHarness h;
    if (!StartUp(h.c(), kLines[data[0] % kLines.size()]) || !h.c().conn.toProxy)
        __builtin_trap();  // the line names a proxy: the handshake must be under way
    const std::size_t chunk = (data[1] % 64) * 3 + 1;  // replies are short: small pieces
    fuzz::FeedStream(h, std::span(data + 2, size - 2), chunk);
    return 0;
}
