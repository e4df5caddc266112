#pragma once
// The mirror audit: after every dispatched frame of a hand the table must still add up. Every
// seat's hand, melds and set-aside piles, the tiles lying outside them (the discards and the
// fourth tiles of kongs, counted here from the frames themselves) and the wall between WallFront
// and WallBack make exactly 136 tiles; no tile image is in two places; the cursors of each
// record agree with its counts; the local hand holds real tiles. A frame after which this fails
// is a desync: logged with its number and what disagreed, shown once in the status lines and
// counted for the state snapshot.
#include <cstdint>
#include <string>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

struct AuditState {
    bool armed = false;         // a hand is laid out and mirrored: the checks run
    bool indicatorOut = false;  // the indicator has left the wall
    bool handOver = false;      // a win or the reveal: hands are no longer 13 or 14 tiles
    int discardsLying = 0;      // discards on the table, rows and middle, by the frames
    int kongTops = 0;           // fourth tiles of kongs, which have no slot of their own
    int restoreFrames = 0;
    int restoreDiscards = 0;
    int restoreMeldTiles = 0;  // meld-list tiles of the restore that are not set aside
    std::uint64_t checks = 0;
    std::uint64_t desyncs = 0;  // frames after which the table did not add up
    std::uint64_t firstDesyncFrame = 0;
    std::uint64_t loggedHand = 0;  // the check of this hand already logged its first desync
    std::uint64_t hands = 0;
    std::string lastProblem;
    bool shown = false;
};

// What the table gets wrong now, one line per problem; empty when it adds up.
std::string AuditTable(const Client& client);
// Runs after a received frame has been dispatched.
void AuditReceivedFrame(Client& client, const FrameHeader& header);
// A frame the local player queued: its own discard leaves the hand before the server's echo.
void AuditSentFrame(Client& client, const FrameHeader& header);

}  // namespace tarvex
