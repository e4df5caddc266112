#pragma once
// The voice of each seat and the names of its clips. A clip's file is the seat's
// voice prefix — VoiceDirectory + "v" + voice part 1 + voice part 2 + sex + voice number — and
// a suffix: the claim clips below, a tile's name, or a quick phrase.
#include <string>

#include "model/tile.hpp"

namespace tarvex {

struct Client;

namespace clip {
inline constexpr const char* kChow = "01.wav";
inline constexpr const char* kPung = "02.wav";
inline constexpr const char* kKong = "03.wav";  // exposed, concealed and added kongs
inline constexpr const char* kRedDragonKong = "04.wav";
inline constexpr const char* kWildKong = "05.wav";
inline constexpr const char* kWin = "09.wav";
}  // namespace clip

// The program directory + "/../common/vorlask/", tidied, with its closing separator.
std::string BuildVoiceDirectory(const std::string& programDirectory);
// The program directory + "/../common/music/" + name, tidied.
std::string MusicFile(const std::string& programDirectory, const std::string& name);

// The voice prefix of the seat at view 0..3 (empty for another view).
std::string VoicePrefix(const Client& client, int view);
// The suffix that names a tile: the suit digit (honours 1, bamboo 2, characters 8, dots 4: the
// code's suit nibble with 4 and 8 exchanged), the rank, ".wav".
std::string TileClip(TileCode tile);
// The suffix of quick phrase `index` of list 1 or 2: "0010" or "0020", the index, ".wav".
std::string PhraseClip(int list, int index);

// A voice per seat once the table is full: male and female seats draw without repetition from
// their pools; voice part 1 becomes "27"; the voice number is 3 for men, 2 for women.
void AssignVoices(Client& client);
// The dialect switch: voice part 1 "27" for every seat, and each man's assigned voice part 2.
void ApplyDialect(Client& client);

}  // namespace tarvex
