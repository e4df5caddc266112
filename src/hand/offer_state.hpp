#pragma once
// What the current offer allows and what the player chose from it.
#include <array>
#include <cstdint>

#include "model/flags.hpp"

namespace tarvex {

// Operation buttons 0..4 and what an offer's bits light.
namespace op {
inline constexpr int kChow = 0;
inline constexpr int kPung = 1;
inline constexpr int kKong = 2;
inline constexpr int kWin = 3;
inline constexpr int kPass = 4;
inline constexpr int kCount = 5;
}  // namespace op

inline constexpr std::int16_t kOffered = 2;
inline constexpr std::uint8_t kWinDialogIdle = 1;  // the win confirmation's dialog state
inline constexpr std::uint8_t kWinDialogOpen = 2;  // OfferedOps value of a lit button
inline constexpr int kChowChoiceCount = 6;         // Chi 0..5: two tiles per option
inline constexpr int kKongCandidateLimit = 10;

struct OfferState {
    std::array<std::int16_t, op::kCount> OfferedOps{};
    std::uint8_t OfferedKongs = 0;  // the offer's bits, kept for 0x10, 0x20 and 0x40
    // 1 the win button answers at once; 2 it asks first; 3 as 2 with chow, pung or kong offered.
    std::uint8_t WinMode = 0;
    std::uint8_t WinConfirmAnswer = 0;  // 0 none, 1 OK, 2 Cancel
    std::uint8_t winDialogState = kWinDialogIdle;
    // Up to three pairs of hand slots; the first pair is where the chosen one is copied
    // (ChosenChowSlots) before the answer goes out.
    std::array<std::int16_t, kChowChoiceCount> chowOptions{};
    std::int16_t chowOptionCount = 0;
    // Hand slots of the kong candidates; the first entry holds the chosen one (ChosenKongSlot).
    std::array<std::int16_t, kKongCandidateLimit> kongCandidates{};
    std::int16_t kongCandidateCount = 0;
    std::int16_t pungFirstSlot = -1;  // the hand pair the pung answer named
};

}  // namespace tarvex
