#pragma once
// The start-up sequence: single instance, command line, login frame, connect, table window.
#include <string>

namespace tarvex {

struct Client;

inline constexpr const char* kDefaultLobbyTitle = "Dalmoor";
inline constexpr const char* kDefaultCaption = "Tarvex";

// Runs the whole start-up; false when the client has ended (client.terminated is then set).
bool StartUp(Client& client, const std::string& commandLine);

}  // namespace tarvex
