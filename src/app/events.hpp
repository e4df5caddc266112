#pragma once
// The only ways into the core: the shell (or a test) reports what happened, the core reacts.
#include <cstdint>
#include <span>

#include "platform/ports/timers.hpp"
#include "platform/ports/window_bus.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

void OnSocketData(Client& client, std::span<const std::uint8_t> bytes);
void OnSocketClosed(Client& client);
void OnTimer(Client& client, TimerId id);
void OnWindowMessage(Client& client, const WindowMessage& message);
void OnInput(Client& client, const InputEvent& event);

// Blocks for s seconds: no core event runs meanwhile, but arriving bytes still reach the
// receive ring; held input and window messages run afterwards, none lost.
void PauseSeconds(Client& client, double seconds);
// Waits s seconds while core events go on running (the tick only if it is not stopped).
void WaitSeconds(Client& client, double seconds);

}  // namespace tarvex
