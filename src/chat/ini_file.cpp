/*
 * Reads and rewrites sectioned key=value files stored in GBK. Every public call reads the whole
 * file through ReadLines, which decodes each line ended by LF or CR LF, works on that line vector,
 * and for changes encodes and writes the whole file back through WriteFileAtomically with CR LF
 * endings. Section and key names match with ASCII letters folded, and the first matching section,
 * and the first matching key in it, win. Nothing is cached between calls except the oversized flag
 * of the last reading, so each call sees the file as it is on disk.
 */
#include "chat/ini_file.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "model/atomic_file.hpp"

namespace tarvex {
namespace {

constexpr std::size_t kValueLimit = 1023;  // a 1024-character buffer with its terminator

// Only space, tab, CR and LF count as blanks; other whitespace stays part of the text.
std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Folding only A to Z leaves bytes from 0x80 up untouched, so non-ASCII characters in names
// compare exactly.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// The section a line opens, if it is a section header.
std::optional<std::string_view> SectionOf(std::string_view line) {
    // Text after the first "]" is ignored: "[ Chat ] ;x" opens section "Chat". A line starting
    // with "[" but lacking "]" is no header and stays inside the current section.
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// The key of a key=value line, if it is one.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    // After trimming, ";" starts a comment; the key is the trimmed text before the first "=", so
    // "=x" gives an empty key and a line without "=" gives none.
    if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, eq));
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "[" + std::string(...).
std::string SectionHeader(std::string_view section) {
    std::string header(1, '[');
    header.append(section);
    header.push_back(']');
    return header;
}

struct SectionSpan {
    std::size_t header = 0;  // the header line
    std::size_t end = 0;     // one past its last line
};

// The span runs to the next header or the end of the file; a later section of the same name is
// never found.
std::optional<SectionSpan> FindSection(const std::vector<std::string>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i]);
        if (!name || !SameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionOf(lines[end])) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

// Only the span's lines are searched, and the first matching key wins.
std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, SectionSpan span,
                                   std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto name = KeyOf(lines[i]);
        if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
}

}  // namespace

// The flag is reset on each reading. A missing name, an oversized file or a failed read gives no
// lines, which the writers treat as an empty file. A size that cannot be taken skips the limit
// check. "a\r\nb\n" yields "a" and "b": a final LF adds no empty line.
std::vector<std::string> classIniFile::ReadLines() const {
    std::vector<std::string> lines;
    std::string bytes;
    oversized_ = false;
    if (INIFileName.empty()) return lines;
    if (byteLimit > 0) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(INIFileName, error);
        if (!error && size > byteLimit) {
            oversized_ = true;
            return lines;
        }
    }
    if (!ReadWholeFile(INIFileName, bytes)) return lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(gbk_.Decode(line));
        start = end + 1;
    }
    return lines;
}

// Every line, the last included, ends with CR LF.
bool classIniFile::WriteLines(const std::vector<std::string>& lines) const {
    if (INIFileName.empty()) return false;
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += gbk_.Encode(line);
        bytes += "\r\n";
    }
    return WriteFileAtomically(INIFileName, bytes);
}

std::string classIniFile::GetIniKey(std::string_view section, std::string_view key) const {
    return ValueIn(ReadLines(), section, key);
}

// Values come back in the order of the keys asked for, empty when missing; a key asked for twice
// gets its value twice.
std::vector<std::string> classIniFile::GetIniKeys(std::string_view section,
                                                  const std::vector<std::string>& keys) const {
    const std::vector<std::string> lines = ReadLines();
    std::vector<std::string> values(keys.size());
    const auto span = FindSection(lines, section);
    if (!span) return values;
    // One pass over the section: each key's first line, so that many keys cost one reading and
    // not one search each (a record of thousands of lines would take quadratic time).
    std::unordered_map<std::string, std::size_t> firstLine;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        // emplace keeps the first line of a repeated key, matching FindKey's first-match rule.
        if (const auto name = KeyOf(lines[i])) firstLine.emplace(Lowered(*name), i);
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto found = firstLine.find(Lowered(keys[k]));
        if (found != firstLine.end()) values[k] = ValueOf(lines[found->second]);
    }
    return values;
}

std::string classIniFile::ValueIn(const std::vector<std::string>& lines, std::string_view section,
                                  std::string_view key) const {
    const auto span = FindSection(lines, section);
    if (!span) return {};
    const auto at = FindKey(lines, *span, key);
    if (!at) return {};
    return ValueOf(lines[*at]);
}

// Callers pass only lines that KeyOf accepted, so "=" is present. One matching pair of quotes is
// dropped: "'ab'" gives ab, while "'ab\"" is kept whole.
std::string classIniFile::ValueOf(const std::string& line) const {
    std::string_view value = Trim(std::string_view(line).substr(line.find('=') + 1));
    // The reader of such files drops one pair of quotes around a value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // The limit counts the file's own (GBK) characters; a two-byte character is not split.
    std::string gbk = gbk_.Encode(value);
    // Example: 1022 one-byte characters followed by a two-byte one: 1022 + 2 exceeds 1023, so the
    // cut stays at 1022 and the character is dropped whole.
    if (gbk.size() > kValueLimit) {
        std::size_t cut = 0;
        while (cut < gbk.size()) {
            // A lead byte of 0x80 or above is counted as the first of a two-byte character.
            const std::size_t width = static_cast<unsigned char>(gbk[cut]) >= 0x80 ? 2 : 1;
            if (cut + width > kValueLimit) break;
            cut += width;
        }
        gbk.resize(cut);
    }
    std::string text = gbk_.Decode(gbk);
    // Trimmed again because the quotes, the cut or a dropped NUL can leave blanks at the ends.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return std::string(Trim(text));
}

// Three cases: a missing section is appended with its key, after one blank line when the file does
// not already end in one; an existing key's line is replaced, taking the given spelling of the
// key; otherwise the key is inserted into the section.
bool classIniFile::WriteIniKey(std::string_view section, std::string_view key,
                               std::string_view value) {
    std::vector<std::string> lines = ReadLines();
    const std::string entry = std::string(key) + "=" + std::string(value);
    const auto span = FindSection(lines, section);
    if (!span) {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back(SectionHeader(section));
        lines.push_back(entry);
        return WriteLines(lines);
    }
    if (const auto at = FindKey(lines, *span, key)) {
        lines[*at] = entry;
        return WriteLines(lines);
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    std::size_t insertAt = span->end;
    while (insertAt > span->header + 1 && Trim(lines[insertAt - 1]).empty()) --insertAt;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return WriteLines(lines);
}

// Keys of the old section missing from entries are dropped, and the header takes the given
// spelling.
bool classIniFile::WriteIniSection(
    std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::string> lines = ReadLines();
    std::vector<std::string> block;
    block.push_back(SectionHeader(section));
    for (const auto& [key, value] : entries) {
        std::string line = key;
        line += '=';
        line += value;
        block.push_back(std::move(line));
    }
    if (const auto span = FindSection(lines, section)) {
        // Keep the blank separator lines that follow the old section.
        std::size_t end = span->end;
        while (end > span->header + 1 && Trim(lines[end - 1]).empty()) --end;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(span->header), block.begin(),
                     block.end());
    } else {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.insert(lines.end(), block.begin(), block.end());
    }
    return WriteLines(lines);
}

// A missing section or key returns true without writing; only the first matching line is removed.
bool classIniFile::DelIniKey(std::string_view section, std::string_view key) {
    std::vector<std::string> lines = ReadLines();
    const auto span = FindSection(lines, section);
    if (!span) return true;
    const auto at = FindKey(lines, *span, key);
    if (!at) return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return WriteLines(lines);
}

// Unlike WriteIniSection, the blank lines that follow the section go with it.
bool classIniFile::DelIniSec(std::string_view section) {
    std::vector<std::string> lines = ReadLines();
    const auto span = FindSection(lines, section);
    if (!span) return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                lines.begin() + static_cast<std::ptrdiff_t>(span->end));
    return WriteLines(lines);
}

}  // namespace tarvex
