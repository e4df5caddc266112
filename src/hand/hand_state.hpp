#pragma once
// The state the hand lifecycle keeps between frames: the local player's input state, the button
// bar's flags and the result of the hand being settled.
#include <array>
#include <cstdint>
#include <string>

#include "model/flags.hpp"
#include "model/table_state.hpp"

namespace tarvex {

// Where the answer to the current offer stands.
namespace phase {
inline constexpr std::int16_t kOfferOpen = 0;
inline constexpr std::int16_t kAnswered = 1;
inline constexpr std::int16_t kActing = 2;
inline constexpr std::int16_t kTimedOut = 3;  // the countdown ran out; the client acts
}  // namespace phase

// Where the hand cycle stands.
struct HandCycle {
    std::int32_t HandNumber = 0;
    Flag16 HandInProgress = kClear;
    Flag16 TableResetDone = kClear;
    bool handDealtThisRun = false;  // a new hand (command 4) has come since start-up
    bool handStartedThisMatch = false;
    Flag16 MustLeave = kClear;  // "stay" in the other-exit dialog: Start leaves instead
    std::int16_t TurnSeconds = 8;
    std::int16_t TimeoutCount = 0;
    std::int16_t TimeoutLimit = 0;
};

struct InputState {
    // Seconds left on the countdown label; the turn and the restart countdown share it.
    std::int16_t CountdownSeconds = 0;
    Flag16 BossMode = kClear;    // the table was hidden with F1
    Flag16 MayDiscard = kClear;  // -1 while a click on a hand tile discards it
    std::int16_t InputPhase = phase::kAnswered;
    // Alt then C opens the chat window: the first key sets one flag, the second the other.
    bool altKeyDown = false;
    bool cKeyDown = false;
};

struct ButtonBarState {
    Flag16 StartLocked = kSet;      // Start ignores clicks (ready sent or a hand running)
    Flag16 StartNotPressed = kSet;  // Start not pressed since we came to this table
    Flag16 RoundComplete = kClear;  // a full round has been played at this table
    // The other three seats were ready before us and locked Start while our own ready frame was
    // still due: Start must still send it (once), or every hand would wait out the countdown.
    bool readyOwed = false;
    // Buttons showing their hover picture, by AnNiu index.
    std::array<bool, 9> hover{};
    // The operator's web host (TARVEX_WEB_HOST) for the rules page; the game server's host when
    // empty.
    std::string webHost;
};

inline constexpr int kResultItemCount = 17;  // items 0..15 and, last, the seat's frame count
inline constexpr int kResultFrameCountItem = 16;

struct ResultState {
    std::array<std::int16_t, kViewCount> PairFan{};
    std::array<std::array<std::int16_t, kResultItemCount>, kViewCount> ResultItems{};
    // Money is whole coins, as the frames carry it (signed 64 bits); kept exact, never rounded
    // through a floating-point number.
    std::array<std::int64_t, kViewCount> HandAmount{};
    std::array<std::int16_t, kViewCount> CapKind{};
    std::array<std::int64_t, kViewCount> MatchTotal{};
    std::int16_t LianlaiCount = 0;
    // A hand's result came while the table was minimised: the window shows it when it is back.
    bool resultOwed = false;
    std::string CustomPatternLabel;  // the pattern named by the server (pattern code 8)
    // Counts the four command-9 frames modulo 4, then the command-17 frames up to 16.
    std::int16_t resultFrameCounter = 0;
};

}  // namespace tarvex
