#pragma once
// Waiting inside a handler. Defined with the event entry points (app/events.cpp), which own the
// gate that holds input during a pause.
namespace tarvex {

struct Client;

// Blocks for s seconds: no core event runs meanwhile, but arriving bytes still reach the
// receive ring; held input and window messages run afterwards, none lost.
void PauseSeconds(Client& client, double seconds);
// Waits s seconds while core events go on running (the tick only if it is not stopped).
void WaitSeconds(Client& client, double seconds);

}  // namespace tarvex
