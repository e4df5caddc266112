#pragma once
#include <string>

namespace tarvex {

struct Client;

// The whole observable state as one JSON object (keys as the system names them).
std::string StateSnapshotJson(const Client& client);
// Rewrites the snapshot file atomically when one was asked for; does nothing otherwise.
void WriteStateSnapshot(Client& client);

}  // namespace tarvex
