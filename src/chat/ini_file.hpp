#pragma once
// Sectioned key=value settings files in GBK (chat.ini, the hand record file).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/gbk_codec.hpp"

namespace tarvex {

// Keeps the name the program's callers know it by.
class classIniFile {  // NOLINT(readability-identifier-naming)
  public:
    explicit classIniFile(const GbkCodec& gbk, std::string fileName = {})
        : INIFileName(std::move(fileName)), gbk_(gbk) {}

    std::string INIFileName;  // NOLINT(readability-identifier-naming)
    // A file larger than this (in bytes; 0: no limit) is not read: it reads as empty, so that a
    // write replaces it. Oversized() tells after a reading whether that happened.
    std::size_t byteLimit = 0;
    bool Oversized() const { return oversized_; }

    // The value (at most 1023 characters, NULs dropped, spaces trimmed at both ends); empty
    // when the key, the section or the file is missing. Names match without regard to case.
    std::string GetIniKey(std::string_view section, std::string_view key) const;
    // The values of many keys of one section from one reading of the file, each as GetIniKey.
    std::vector<std::string> GetIniKeys(std::string_view section,
                                        const std::vector<std::string>& keys) const;
    // Each rewrites the whole file atomically; false (file unchanged) when it cannot.
    bool WriteIniKey(std::string_view section, std::string_view key, std::string_view value);
    // Replaces the whole section with these keys in one atomic rewrite, so that a record of many
    // keys is never left half-written. Values are written as given (one line each).
    bool WriteIniSection(std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& entries);
    bool DelIniKey(std::string_view section, std::string_view key);
    bool DelIniSec(std::string_view section);

  private:
    std::vector<std::string> ReadLines() const;
    std::string ValueIn(const std::vector<std::string>& lines, std::string_view section,
                        std::string_view key) const;
    bool WriteLines(const std::vector<std::string>& lines) const;
    std::string ValueOf(const std::string& line) const;
    const GbkCodec& gbk_;
    mutable bool oversized_ = false;
};

}  // namespace tarvex
