#pragma once
// A client started on fakes with a player's command line, as the lobby would start it.
#include <string>

#include "app/start_up.hpp"
#include "fakes.hpp"
#include "net/frame_codec.hpp"

namespace tarvex::testing {

inline const std::string kPlayerLine = "alice$secret$127.0.0.1$7300$本机$0$$0$$$0$$$";

inline std::vector<std::pair<std::string, WindowMessage>> Posted(const Harness& h,
                                                                 std::int32_t message) {
    std::vector<std::pair<std::string, WindowMessage>> out;
    for (const auto& p : h.bus.posted) {
        if (p.second.message == message) out.push_back(p);
    }
    return out;
}

inline std::size_t CountPosted(const Harness& h, std::int32_t message) {
    return Posted(h, message).size();
}

// Started and logged in: the login frame is out and the reply accepted.
inline void LogIn(Harness& h, const std::string& line = kPlayerLine) {
    StartUp(h.c(), line);
    h.Ticks(5);
    h.Arrive(ServerFrame(18, 1, {30, 0x18, 0, 1}));
    h.Ticks(3);
}

}  // namespace tarvex::testing
