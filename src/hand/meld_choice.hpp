#pragma once
// Which tiles of the local hand form the meld: the chow options for a discard, the pung pair,
// the kong candidates, the choice images `Chi` and `Gang` that let the player pick, and the
// answers that record the chosen meld and send it.
#include <cstdint>
#include <utility>
#include <vector>

#include "model/table_state.hpp"

namespace tarvex {

struct Client;

using SlotPair = std::pair<std::int16_t, std::int16_t>;

// The chow options of a sorted local hand for the discard, as pairs of hand slots, in the order
// (a − 2, a − 1), (a − 1, a + 1), (a + 1, a + 2). Skips the leading wild tiles.
std::vector<SlotPair> ChowOptions(const PlayerRecord& local, TileCode discard, TileCode wildTile);
// The kong candidates of the local hand (hand slots) for the offer's kong bits.
std::vector<std::int16_t> KongCandidates(const PlayerRecord& local, std::uint8_t offeredKongs,
                                         TileCode lastDiscard, TileCode wildTile);

// The chow button: one option answers at once, several are shown in Chi 0..5.
void RunChowChoice(Client& client, TileCode discard);
void ChowChoiceClicked(Client& client, int index);
// The pung button: the first pair of the discard's tile in the hand.
void AnswerPung(Client& client, TileCode tile);
// The kong button: one candidate answers at once, several are shown in Gang 0, 1, ...
void RunKongChoice(Client& client);
void KongChoiceClicked(Client& client, int index);

// Chi and Gang disabled and hidden.
void HideMeldChoices(Client& client);

}  // namespace tarvex
