#include "ui/sound/voices.hpp"

#include <array>
#include <filesystem>

#include "core/client.hpp"

namespace tarvex {
namespace {

constexpr const char* kDialectVoicePart1 = "27";
constexpr std::array<const char*, 5> kMaleVoices{"10", "20", "30", "40", "20"};
constexpr std::array<const char*, 6> kFemaleVoices{"10", "20", "30", "40", "20", "30"};
constexpr std::uint8_t kMale = 1;
constexpr std::uint8_t kFemale = 0;

// The files lie beside the program's own folder; the tidied path reads the same in the sound
// log and the snapshot whatever the program directory looked like.
std::string BesideProgram(const std::string& programDirectory, const char* relative) {
    std::filesystem::path dir(programDirectory.empty() ? "." : programDirectory);
    return (dir / relative).lexically_normal().generic_string();
}

// A random entry of a pool of `size`, the first free one when it is taken; the pick stands when
// the whole pool is taken (a fifth seat of one sex cannot occur at four seats).
template <std::size_t N>
std::size_t Draw(Client& client, std::array<bool, N>& taken, std::size_t size) {
    const int drawn = client.ports.random ? client.ports.random->Below(static_cast<int>(size)) : 0;
    std::size_t r =
        drawn >= 0 && static_cast<std::size_t>(drawn) < size ? static_cast<std::size_t>(drawn) : 0;
    if (taken[r]) {
        for (std::size_t k = 0; k < size; ++k) {
            if (!taken[k]) {
                r = k;
                break;
            }
        }
    }
    taken[r] = true;
    return r;
}

// A voice part is a short run of digits and Latin letters (the sets we ship are "27", "10"...).
// The server's own parts for an unknown sex byte go into a file name: a slash, a dot, a percent
// sign or anything else would name a file outside the voice folder, so such a voice is silent.
bool ValidVoicePart(const std::string& part) {
    if (part.size() > 8) return false;
    for (const char c : part) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace

std::string BuildVoiceDirectory(const std::string& programDirectory) {
    return BesideProgram(programDirectory, "../common/vorlask/");
}

std::string MusicFile(const std::string& programDirectory, const std::string& name) {
    return BesideProgram(programDirectory, ("../common/music/" + name).c_str());
}

std::string VoicePrefix(const Client& client, int view) {
    if (view < 0 || view >= kViewCount) return {};
    const SeatProfile& p = client.profiles[static_cast<std::size_t>(view)];
    if (!ValidVoicePart(p.VoicePart1) || !ValidVoicePart(p.VoicePart2)) return {};
    return client.sound.VoiceDirectory + "v" + p.VoicePart1 + p.VoicePart2 + std::to_string(p.Sex) +
           std::to_string(p.VoiceNumber);
}

std::string TileClip(TileCode tile) {
    int suit = SuitNibble(tile & 0xFF);
    // The voice files number characters 8 and dots 4, the other way round from the codes.
    if (suit == 4)
        suit = 8;
    else if (suit == 8)
        suit = 4;
    return std::to_string(suit) + std::to_string(RankNibble(tile & 0xFF)) + ".wav";
}

std::string PhraseClip(int list, int index) {
    return (list == 2 ? "0020" : "0010") + std::to_string(index) + ".wav";
}

void AssignVoices(Client& client) {
    std::array<bool, kMaleVoices.size()> maleTaken{};
    std::array<bool, kFemaleVoices.size()> femaleTaken{};
    for (SeatProfile& p : client.profiles) {
        if (p.Sex == kMale) {
            p.VoicePart2 = kMaleVoices[Draw(client, maleTaken, kMaleVoices.size())];
            p.VoicePart1 = kDialectVoicePart1;
        } else if (p.Sex == kFemale) {
            p.VoicePart2 = kFemaleVoices[Draw(client, femaleTaken, kFemaleVoices.size())];
            p.VoicePart1 = kDialectVoicePart1;
        }
        // Any other sex byte keeps the voice parts the seating frame brought.
    }
    for (std::size_t v = 0; v < client.profiles.size(); ++v) {
        SeatProfile& p = client.profiles[v];
        client.sound.assignedVoicePart2[v] = p.VoicePart2;
        p.VoiceNumber = p.Sex != kFemale ? 3 : 2;
    }
}

void ApplyDialect(Client& client) {
    client.sound.VoiceDirectory = BuildVoiceDirectory(client.ports.files->ProgramDirectory());
    for (std::size_t v = 0; v < client.profiles.size(); ++v) {
        SeatProfile& p = client.profiles[v];
        p.VoicePart1 = kDialectVoicePart1;
        if (p.Sex == kMale) p.VoicePart2 = client.sound.assignedVoicePart2[v];
    }
}

}  // namespace tarvex
