#pragma once
// A seated player's profile and its command-20 frame.
#include <cstdint>
#include <string>

#include "frames.hpp"

namespace tablesim {

struct Profile {
    std::string login;     // single-byte login name; also the name in commands 3, 21 and 23
    std::string nickname;  // UTF-8, sent as GBK
    std::string title;     // UTF-8
    std::string location;  // UTF-8, at most four Chinese characters
    std::string avatar = "m1";
    int sex = 1;  // 1 male, 0 female
    std::int64_t balance = 10000;
    std::int64_t points = 1000;
    std::int64_t credit = 100;
    std::int32_t logins = 1;
    std::int32_t disconnects = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::string voice1 = "27";
    std::string voice2 = "10";
};

// The level text a balance earns (two-byte characters only: the client reads it in pairs).
std::string LevelText(std::int64_t balance);

// The command-20 frame; seatNibble is 15 for the receiver's own profile, 0 for a seat-less
// seating frame and a seat bit once the match has placed the players.
Frame ProfileFrame(const Profile& p, std::uint8_t seatNibble, bool ready,
                   const tarvex::GbkCodec& gbk);

Profile RobotProfile(int number, std::uint64_t& rng);
Profile HumanProfile(const std::string& login, std::int64_t balance, std::uint64_t& rng);

}  // namespace tablesim
