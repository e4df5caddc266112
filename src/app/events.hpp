#pragma once
// The only ways into the core: the shell (or a test) reports what happened, the core reacts.
#include <cstdint>
#include <span>

#include "core/pacing.hpp"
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

}  // namespace tarvex
