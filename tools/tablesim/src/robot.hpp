#pragma once
// The robot players' choices: which tile to throw, which claims to make.
#include <optional>
#include <utility>
#include <vector>

#include "rules.hpp"

namespace tablesim {

// How much a hand is worth keeping: pairs, pungs and near runs count, lone honours do not.
int HandShapeValue(const std::vector<Tile>& hand, Tile wild);
// The tile a robot throws: never a wild tile while another tile is left; the one whose loss
// keeps the most shape.
Tile ChooseDiscard(const std::vector<Tile>& hand, Tile wild);
// Chow pairs (two hand tiles) that make a run with the discard, wild tiles excluded.
std::vector<std::pair<Tile, Tile>> ChowPairs(const std::vector<Tile>& hand, Tile discard,
                                             Tile wild);
// Whether a robot pungs: when it holds the pair and the pung does not split a run it values more.
bool RobotWantsPung(const std::vector<Tile>& hand, Tile discard, Tile wild);
// A robot chows only to open its hand (the plain win needs an open meld), and only with a pair
// of tiles that are not part of a pair themselves.
std::optional<std::pair<Tile, Tile>> RobotChow(const std::vector<Tile>& hand,
                                               const std::vector<Meld>& melds, Tile discard,
                                               Tile wild);

}  // namespace tablesim
