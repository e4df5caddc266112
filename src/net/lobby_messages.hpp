#pragma once
// The numbered messages between the lobby window and the table window, and how the table
// window obeys the lobby's.
#include <cstdint>

#include "platform/ports/window_bus.hpp"

namespace tarvex {

struct Client;

namespace lobby {
// To the lobby: still connecting, or login refused. From the lobby: log in again.
inline constexpr std::int32_t kRelogin = 22;
// To the lobby: connected and logged in. From the lobby: leave the table.
inline constexpr std::int32_t kLeaveRequest = 771;
// To the lobby: left the table (or no hand running). From the lobby: leave at once.
inline constexpr std::int32_t kForcedLeave = 1024;
// Both ways: a hand is running / what is the state?
inline constexpr std::int32_t kStateQuery = 1125;
// To the lobby: the login is still pending, leaving must wait.
inline constexpr std::int32_t kLoginPending = 1126;
// To the lobby: the wall has been built.
inline constexpr std::int32_t kWallBuilt = 1127;
}  // namespace lobby

void HandleLobbyMessage(Client& client, const WindowMessage& message);

}  // namespace tarvex
