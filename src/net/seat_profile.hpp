#pragma once
// The profile of a seated player, one per view, filled from the seating frame (command 20).
// Settlement adds each hand's money to the balance and points and counts wins and losses.
#include <cstdint>
#include <string>

namespace tarvex {

struct SeatProfile {
    std::string Nickname;
    std::string AvatarCode;
    std::uint8_t Sex = 0;  // 1 male, 0 female
    std::string Location;
    double Points = 0;
    double Credit = 0;
    double Balance = 0;
    double ExtraAmount1 = 0;
    std::string LevelText;  // replaced by the result frames of a hand
    double ExtraAmount2 = 0;
    double ExtraAmount3 = 0;
    double ExtraAmount4 = 0;
    std::int32_t Logins = 0;
    std::int32_t Disconnects = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::string LoginName;
    std::string Title;
    std::string VoicePart1;
    std::string VoicePart2;
    std::uint8_t VoiceNumber = 0;
    double LastAmount = 0;
};

}  // namespace tarvex
