#pragma once
// The fan breakdown of a seat as text lines: its pattern with the fan number, then one line per
// scoring item above 0.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvex {

struct Client;

inline constexpr int kCustomPatternCode = 8;  // the pattern the server names in its own words
inline constexpr int kRobbedKongCodes = 64;   // codes from here on are robbed-kong settlements

// Item i of a seat as the breakdown reads it: only its low byte counts.
int ResultItem(const Client& client, int view, int item);
int PatternCode(const Client& client, int view);

// The label of a pattern code, or nullptr for a code without a pattern line (8 included).
const char* PatternLabel(int code);

// Appends seat b's pattern line and item lines to result list a, with PairFan[a] as the
// pattern's fan number.
void Breakdown(Client& client, int list, int seat);

}  // namespace tarvex
