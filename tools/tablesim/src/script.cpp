/*
 * Parses a line-based test script into steps and replays it against one client over loopback TCP.
 * ParseScript turns each non-blank line into a Send, Expect, Sleep or Close step; a Send frame
 * comes from MakeFrame, and field words then patch its bytes. RunScript binds, prints the port,
 * accepts one connection and walks the steps in order. Send writes the whole frame, Expect reads
 * until a frame other than a keep-alive arrives and compares it, Sleep pauses, and Close stops.
 * The first failed step ends the run with status 1.
 */
#include "script.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>

namespace tablesim {
namespace {

// One 20 s deadline per ReadFrame call, covering any keep-alives skipped on the way; a client
// silent that long fails the expect step.
constexpr int kExpectTimeoutMs = 20000;

// Accepts a number only if stoll consumed the whole word. Base 0 lets scripts write 0x1F as hex,
// and a leading 0 means octal, so "010" reads as 8. Out-of-range or non-numeric text throws inside
// stoll and turns into false.
bool Number(const std::string& s, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used, 0);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// "name@offset=value" pieces that fill a frame's payload.
bool Field(const std::string& word, const tarvex::GbkCodec& gbk, Frame& f) {
    // A word without '@' may only set header byte 5 or 7, as in "b7=3". Otherwise the kind before
    // '@' picks the encoding, and the offset must lie in the payload, 16..271. Text and gbk may
    // fill the room left up to byte 272, and u64 needs eight bytes there. Hex needs an even digit
    // count and writes one byte per pair, so "hex@20=0a0b" sets bytes 20 and 21.
    const auto at = word.find('@');
    const auto eq = word.find('=', at == std::string::npos ? 0 : at);
    if (at == std::string::npos || eq == std::string::npos) {
        const auto e = word.find('=');
        if (e == std::string::npos) return false;
        long long v = 0;
        if (!Number(word.substr(e + 1), v)) return false;
        // Only the low eight bits are kept, so b5=257 stores 1.
        if (word.compare(0, e, "b5") == 0) return f[5] = static_cast<std::uint8_t>(v), true;
        if (word.compare(0, e, "b7") == 0) return f[7] = static_cast<std::uint8_t>(v), true;
        return false;
    }
    const std::string kind = word.substr(0, at);
    long long off = 0;
    if (!Number(word.substr(at + 1, eq - at - 1), off) || off < 16 || off >= 272) return false;
    const std::string value = word.substr(eq + 1);
    const auto offset = static_cast<std::size_t>(off);
    if (kind == "text") {
        PutBytes(f, offset, 272 - offset, value);
    } else if (kind == "gbk") {
        PutBytes(f, offset, 272 - offset, gbk.Encode(value));
    } else if (kind == "u64") {
        long long v = 0;
        if (!Number(value, v) || offset + 8 > 272) return false;
        PutU64(f, offset, static_cast<std::uint64_t>(v));
    } else if (kind == "hex") {
        if (value.size() % 2 != 0) return false;
        for (std::size_t i = 0; i < value.size(); i += 2) {
            long long b = 0;
            if (!Number("0x" + value.substr(i, 2), b) || offset + i / 2 >= 272) return false;
            f[offset + i / 2] = static_cast<std::uint8_t>(b);
        }
    } else {
        return false;
    }
    return true;
}

// Loops because send may write only part of the frame. MSG_NOSIGNAL makes a closed peer an error
// return instead of a SIGPIPE, and any zero or negative result fails the send.
bool SendAll(int fd, const Frame& f) {
    std::size_t done = 0;
    while (done < f.size()) {
        const ssize_t n = ::send(fd, f.data() + done, f.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one whole frame, skipping keep-alive frames; false on a timeout or a closed socket.
bool ReadFrame(int fd, Frame& f) {
    // have counts the bytes of the current frame across recv calls. A complete keep-alive frame
    // resets it to 0, so the next frame is read into the same buffer.
    std::size_t have = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kExpectTimeoutMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // A poll that times out or fails just loops, and the deadline check above then ends the
        // wait.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = ::recv(fd, f.data() + have, f.size() - have, 0);
        if (n <= 0) return false;
        have += static_cast<std::size_t>(n);
        if (have == f.size()) {
            // Byte 3 holds the command.
            if (f[3] != cmd::kKeepAlive) return true;
            have = 0;
        }
    }
}

}  // namespace

bool ParseScript(const std::string& text, const tarvex::GbkCodec& gbk,
                 std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Text after '#' is a comment. The first unreadable line stops parsing with error set, and
        // the steps parsed before it stay in steps.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        ScriptStep step;
        step.line = number;
        auto fail = [&] {
            error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
            return false;
        };
        long long v = 0;
        if (w[0] == "send") {
            if (w.size() < 3) return fail();
            // Up to six leading number words after "send" become MakeFrame's arguments. The first
            // word containing '@' or '=' ends them, and any that are missing stay 0.
            std::array<long long, 6> n{};
            for (std::size_t i = 1;
                 i < 7 && i < w.size() && w[i].find_first_of("@=") == std::string::npos; ++i) {
                if (!Number(w[i], n[i - 1])) return fail();
            }
            step.kind = ScriptStep::Kind::Send;
            step.frame = MakeFrame(static_cast<int>(n[0]), static_cast<std::uint8_t>(n[1]),
                                   static_cast<int>(n[2]), static_cast<int>(n[3]),
                                   static_cast<int>(n[4]), static_cast<int>(n[5]));
            // Field words are applied after MakeFrame, so they overwrite what it wrote. The scan
            // starts at the third word.
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (w[i].find_first_of("@=") == std::string::npos) continue;
                if (!Field(w[i], gbk, step.frame)) return fail();
            }
        } else if (w[0] == "expect") {
            if (w.size() < 2 || !Number(w[1], v)) return fail();
            step.kind = ScriptStep::Kind::Expect;
            step.command = static_cast<int>(v);
            // -1 is the wildcard. Words after the fourth value are ignored.
            step.values.fill(-1);
            for (std::size_t i = 2; i < w.size() && i < 7; ++i) {
                int parsed = -1;
                if (w[i] != "*") {
                    if (!Number(w[i], v)) return fail();
                    // Values are cut to 16 bits to compare with RawValue, so -1 in a script
                    // becomes 65535 and not the wildcard; only * means any.
                    parsed = static_cast<int>(v & 0xFFFF);
                }
                if (i == 2)
                    step.seat = parsed;
                else
                    step.values[i - 3] = parsed;
            }
        } else if (w[0] == "sleep") {
            if (w.size() != 2 || !Number(w[1], v) || v < 0) return fail();
            step.kind = ScriptStep::Kind::Sleep;
            step.millis = static_cast<int>(v);
        } else if (w[0] == "close") {
            step.kind = ScriptStep::Kind::Close;
        } else {
            return fail();
        }
        steps.push_back(step);
    }
    return true;
}

int RunScript(const std::vector<ScriptStep>& steps, int port, std::FILE* trace, std::FILE* log) {
    tarvex::GbkCodec gbk;
    const int lfd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // Listens on loopback with a backlog of 1. Only the first accepted client is served, and the
    // listening socket is closed right after accept.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(lfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(lfd, 1) != 0) {
        std::fprintf(log, "tablesim: cannot listen on port %d\n", port);
        return 1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(lfd, reinterpret_cast<sockaddr*>(&addr), &len);
    // With port 0, the port comes from getsockname. The flush lets a process reading stdout learn
    // the port before accept blocks.
    std::printf("tablesim: listening on 127.0.0.1:%d\n", ntohs(addr.sin_port));
    std::fflush(stdout);
    const int fd = ::accept(lfd, nullptr, nullptr);
    ::close(lfd);
    if (fd < 0) return 1;
    int status = 0;
    for (const ScriptStep& step : steps) {
        if (step.kind == ScriptStep::Kind::Send) {
            if (trace) std::fprintf(trace, "> %s\n", DescribeFrame(step.frame, gbk).c_str());
            if (!SendAll(fd, step.frame)) {
                std::fprintf(log, "tablesim: script line %d: the client is gone\n", step.line);
                status = 1;
                break;
            }
        } else if (step.kind == ScriptStep::Kind::Sleep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.millis));
        } else if (step.kind == ScriptStep::Kind::Close) {
            // Close ends the replay with status 0, since any earlier failure would already have
            // broken out of the loop.
            break;
        } else {
            Frame f{};
            if (!ReadFrame(fd, f)) {
                std::fprintf(log, "tablesim: script line %d: no frame arrived\n", step.line);
                status = 1;
                break;
            }
            if (trace) std::fprintf(trace, "< %s\n", DescribeFrame(f, gbk).c_str());
            // A frame matches when its command byte agrees and, unless seat is -1, the low nibble
            // of byte 6 equals the seat. Each value that is not -1 must also equal RawValue at its
            // index.
            bool match = f[3] == step.command && (step.seat < 0 || (f[6] & 0x0F) == step.seat);
            for (int k = 0; k < 4; ++k)
                match = match && (step.values[k] < 0 || RawValue(f, k) == step.values[k]);
            if (!match) {
                std::fprintf(log, "tablesim: script line %d: unexpected frame %s\n", step.line,
                             DescribeFrame(f, gbk).c_str());
                status = 1;
                break;
            }
        }
    }
    ::close(fd);
    return status;
}

}  // namespace tablesim
