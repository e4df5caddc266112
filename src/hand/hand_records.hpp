#pragma once
// The record file of the match ("info.kv" in the writable directory): one section per settled
// hand with the eight result lists, so that the history window can bring a hand back.
#include <string>

namespace tarvex {

struct Client;

std::string HandRecordPath(const Client& client);
// Writes the eight result lists as section "juNum:n" in one atomic rewrite of the file. False
// (the file as it was) when it cannot be written.
bool WriteHandRecord(Client& client, int handNumber);
// Fills the eight result lists from section "juNum:n"; a list without a count keeps its lines.
// Nothing happens for hand 0.
void LoadHandRecord(Client& client, int handNumber);
// Deletes the record file (a new match starts).
void DeleteHandRecords(Client& client);

}  // namespace tarvex
