#pragma once
// Who sits where: command 20 (a player sits down, with profile), 16 (seat status) and 21
// (a player left).
#include <string>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

void HandleSeating(Client& client, const FrameHeader& header);
void HandleSeatStatus(Client& client, const FrameHeader& header);
void HandlePlayerLeft(Client& client, const FrameHeader& header);
// Empties the record's name and the profile of a view and its portrait and labels.
void ClearSeat(Client& client, int view);

// "[title] nickname", as the name label shows it.
std::string NameLabelText(const std::string& title, const std::string& nickname);

inline constexpr const char* kObserverEndText = "有用户退出，旁观结束！";

}  // namespace tarvex
