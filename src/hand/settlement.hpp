#pragma once
// The settlement of a won hand on the client's side, once its sixteenth result frame is in: the
// match totals, balances, points, wins and losses, the four result lists with their breakdowns
// aligned on one separator row, the history row, the restart countdown and the hand record.
#include <string>

namespace tarvex {

struct Client;

void Settle(Client& client);

// "金币" for a seat paid in gold coins (item 13 = 1), "金条" for gold bars.
std::string CurrencyWord(const Client& client, int view);
// "封顶", "金顶", "光明顶", "哈巴顶" for cap kinds 1, 2, 4, 8; nullptr for any other value.
const char* CapName(int capKind);
// Inserts empty lines before each list's separator (at ownLines - 1, the line count up to and
// including it) so that the separators of all lists stand in the same row.
void AlignSeparators(Client& client, const int (&ownLines)[4]);

}  // namespace tarvex
