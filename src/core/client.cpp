/*
 * Builds a client on its ports and resets every view's player record.
 */
#include "core/client.hpp"

namespace tarvex {

Client::Client(Ports p) : ports(p) {
    for (int view = 0; view < kViewCount; ++view) ResetPlayerRecord(table.Players[view], view);
}

}  // namespace tarvex
