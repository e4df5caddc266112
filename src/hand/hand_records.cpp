#include "hand/hand_records.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "chat/ini_file.hpp"
#include "core/client.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

constexpr int kListCount = 8;
// A count read back beyond this is a damaged file, not a hand: no result list comes near it.
constexpr long kMaxLines = 4096;
// A hand's record is a few kilobytes, so a match of a thousand hands stays far below this. A
// larger file was not written by a match: it is replaced by the next record, never parsed (every
// hand end reads and rewrites the whole file).
constexpr std::size_t kMaxRecordFileBytes = 4u << 20;

std::string SectionName(int handNumber) {
    return "juNum:" + std::to_string(handNumber);
}
std::string CountKey(int list) {
    return "count( " + std::to_string(list) + " )";
}
std::string LineKey(int list, int line) {
    return CountKey(list) + "( " + std::to_string(line) + " )";
}

// A line break inside a line would start a new key (or section) in the file.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// The whole-number part of the leading number of the text, as the count key is read; 0 when
// the text starts with no number.
long WholeNumber(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) return 0;
    return static_cast<long>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

}  // namespace

std::string HandRecordPath(const Client& client) {
    return client.ports.files->WritableDirectory() + "/info.kv";
}

bool WriteHandRecord(Client& client, int handNumber) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < kListCount; ++i) {
        const std::vector<std::string>& lines = ResultList(client, i).lines;
        entries.emplace_back(CountKey(i), std::to_string(lines.size()));
        for (std::size_t j = 0; j < lines.size(); ++j) {
            entries.emplace_back(LineKey(i, static_cast<int>(j)), OneLine(lines[j]));
        }
    }
    classIniFile file(client.gbk, HandRecordPath(client));
    file.byteLimit = kMaxRecordFileBytes;
    const bool written = file.WriteIniSection(SectionName(handNumber), entries);
    if (file.Oversized()) {
        client.ports.process->Log("hand record file larger than " +
                                  std::to_string(kMaxRecordFileBytes) + " bytes " +
                                  (written ? "replaced: " : "not replaced: ") + file.INIFileName);
    }
    if (!written) {
        client.ports.process->Log("hand record " + std::to_string(handNumber) +
                                  " not written: " + file.INIFileName);
    }
    return written;
}

void LoadHandRecord(Client& client, int handNumber) {
    if (handNumber == 0) return;
    // Two readings of the file: the eight counts, then every line they announce.
    classIniFile file(client.gbk, HandRecordPath(client));
    file.byteLimit = kMaxRecordFileBytes;
    const std::string section = SectionName(handNumber);
    std::vector<std::string> countKeys;
    countKeys.reserve(kListCount);
    for (int i = 0; i < kListCount; ++i) countKeys.push_back(CountKey(i));
    const std::vector<std::string> counts = file.GetIniKeys(section, countKeys);

    std::vector<std::size_t> lineCounts(kListCount, 0);
    std::vector<std::string> lineKeys;
    for (int i = 0; i < kListCount; ++i) {
        if (counts[static_cast<std::size_t>(i)].empty()) continue;
        const long whole = WholeNumber(counts[static_cast<std::size_t>(i)]);
        lineCounts[static_cast<std::size_t>(i)] =
            static_cast<std::size_t>(std::clamp(whole, 0L, kMaxLines));
        for (std::size_t j = 0; j < lineCounts[static_cast<std::size_t>(i)]; ++j) {
            lineKeys.push_back(LineKey(i, static_cast<int>(j)));
        }
    }
    const std::vector<std::string> texts = file.GetIniKeys(section, lineKeys);

    std::size_t next = 0;
    for (int i = 0; i < kListCount; ++i) {
        if (counts[static_cast<std::size_t>(i)].empty()) continue;  // the list keeps its lines
        const std::size_t lines = lineCounts[static_cast<std::size_t>(i)];
        Element& list = ResultList(client, i);
        list.lines.resize(lines, " ");
        for (std::size_t j = 0; j < lines; ++j, ++next) {
            list.lines[j] = texts[next].empty() ? " " : texts[next];
        }
        if (list.selectedRow >= static_cast<int>(lines)) list.selectedRow = -1;
        ScrollListTo(list, list.topRow);
    }
}

void DeleteHandRecords(Client& client) {
    std::remove(HandRecordPath(client).c_str());
}

}  // namespace tarvex
