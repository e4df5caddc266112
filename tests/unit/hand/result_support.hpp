#pragma once
// Frames of a hand's result as the server sends them, and a harness seated at server seat 0.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/client.hpp"
#include "fakes.hpp"
#include "net/main_loop.hpp"
#include "ui/picture_tables.hpp"

namespace tarvex::testing {

// The local seat is server seat 0 (bit 1); view v sits at this seat bit.
inline std::uint8_t SeatBitOfView(int view) {
    return static_cast<std::uint8_t>(1u << ((4 - view) % 4));
}

inline void PutAmount(Frame& f, std::int64_t amount, std::size_t at = 16) {
    auto raw = static_cast<std::uint64_t>(amount);
    for (std::size_t i = 0; i < 8; ++i) f[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

// Command 9: the magnitude in the payload, V1 = 0 for a negative score, V3 = the fan byte.
inline Frame HandResultFrame(int view, std::int64_t score, int fanByte) {
    Frame f = ServerFrame(
        9, SeatBitOfView(view),
        {0, static_cast<std::int16_t>(score < 0 ? 0 : 1), 0, static_cast<std::int16_t>(fanByte)});
    PutAmount(f, score < 0 ? -score : score);
    return f;
}

struct SeatResult {
    std::array<std::int16_t, 16> items{};
    std::int64_t amount = 0;
    int lianlai = 0;
    int capBits = 0;
    std::vector<std::uint8_t> levelGbk;
};

// The four command-17 frames of one seat.
inline std::vector<Frame> ResultItemFrames(int view, const SeatResult& r) {
    std::vector<Frame> frames;
    for (int k = 0; k < 4; ++k) {
        std::array<std::int16_t, 4> v{r.items[4 * k], r.items[4 * k + 1], r.items[4 * k + 2],
                                      r.items[4 * k + 3]};
        if (k == 3) {
            v[2] = static_cast<std::int16_t>((v[2] & 0xFF00) | (r.amount < 0 ? 0 : 1));
            v[3] = static_cast<std::int16_t>((r.capBits << 8) | r.lianlai);
        }
        Frame f = ServerFrame(17, SeatBitOfView(view), v);
        if (k == 3) {
            PutAmount(f, r.amount < 0 ? -r.amount : r.amount);
            for (std::size_t i = 0; i < r.levelGbk.size() && i < 16; ++i) f[24 + i] = r.levelGbk[i];
        }
        frames.push_back(f);
    }
    return frames;
}

// A client started, logged in and seated at server seat 0 with the main tick running.
struct SeatedHarness : Harness {
    SeatedHarness() {
        BuildPictureTables(c());  // as start-up does
        c().net.LoggedIn = true;
        socket.connected = true;
        for (int v = 0; v < 4; ++v)
            c().table.Players[static_cast<std::size_t>(v)].Seat = SeatBitOfView(v);
        StartTimerBong(c());
    }
    // Each frame arrives and is dispatched before the next.
    void Deliver(const std::vector<Frame>& frames) {
        for (const Frame& f : frames) {
            Arrive(f);
            Ticks(3);
        }
    }
    void Deliver(const Frame& f) { Deliver(std::vector<Frame>{f}); }
    // Frames written to the socket with command 16 and V3 = 1.
    int ReadyFramesSent() const {
        int n = 0;
        for (const Frame& f : socket.Frames()) n += (f[3] == 16 && f[15] == 1) ? 1 : 0;
        return n;
    }
};

}  // namespace tarvex::testing
