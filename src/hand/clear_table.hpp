#pragma once
// The empty table of a new hand: every tile back in the wall (hidden until the wall is built),
// the hand's controls hidden, the rows back at their origins.
namespace tarvex {

struct Client;

void ClearTable(Client& client);

}  // namespace tarvex
