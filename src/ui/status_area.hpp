#pragma once
// The two one-line status lists of the table (Sysmsg 0 above, 1 below), shared by connection,
// seat and system messages and the chat ticker.
#include <string>

namespace tarvex {

struct Client;

// Clears the line and puts the text there (an empty text leaves it clear).
void SetStatusLine(Client& client, int line, const std::string& text);
const std::string& StatusLine(const Client& client, int line);
// Shows the text as the newest of the two lines; line 1 is the newer.
void AddSystemMessage(Client& client, const std::string& text);

}  // namespace tarvex
