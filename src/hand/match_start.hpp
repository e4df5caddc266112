#pragma once
// The frames around the start of a hand: the players of a new match (command 3), a player
// ready for the next hand (command 23), the header of a hand being restored (command 41), and
// the observer's table once it knows the four players.
#include <cstdint>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

// What command 41 leaves for the observer's set-up: the dealer and the two throw totals.
struct RestoredHandHeader {
    std::uint8_t dealerSeat = 0;  // 0: none kept
    std::int16_t firstThrow = 0;
    std::int16_t secondThrow = 0;
};

void HandleMatchPlayer(Client& client, const FrameHeader& header);    // command 3
void HandlePlayerReady(Client& client, const FrameHeader& header);    // command 23
void HandleRestoreHeader(Client& client, const FrameHeader& header);  // command 41
// Seats, profiles, compass, wall and labels from the four stored seating frames.
void SetUpObserverTable(Client& client);
// Start shows 继续 and is locked; no ready frame of ours is owed for the next hand.
void LockStartForNextHand(Client& client);

}  // namespace tarvex
