#pragma once
// Sends each input event to the part of the client it belongs to.
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

// The Escape key as the shell reports it (Qt's key code), and as a plain virtual key.
inline constexpr int kKeyEscape = 0x01000000;
inline constexpr int kVirtualKeyEscape = 27;

void HandleInput(Client& client, const InputEvent& event);

}  // namespace tarvex
