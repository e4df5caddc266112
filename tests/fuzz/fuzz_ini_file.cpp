// The settings-file class over an arbitrary file. The input is a section name, a line break, a
// key name, a line break and then the file's bytes. Every reading is made; when both names are
// plain, what is written must read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "chat/ini_file.hpp"
#include "net/gbk_codec.hpp"
#include "prepared_table.hpp"

namespace {

// A name that means the same in any file: printable, no character a line of the file gives a
// meaning to, no space at its ends.
bool Plain(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '[' && c != ']' && c != '=' && c != ';' && c != '"' &&
               c != '\'';
    });
}

std::string_view NextLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string section(NextLine(rest));
    const std::string key(NextLine(rest));

    const auto& scratch = fuzz::ScratchFolder::OfProcess();
    scratch.Empty();
    const std::string path = scratch.Path() + "/settings.ini";
    std::ofstream(path, std::ios::binary)
        .write(rest.data(), static_cast<std::streamsize>(rest.size()));

    const GbkCodec gbk;
    classIniFile file(gbk, path);
    const std::string value = file.GetIniKey(section, key);
    const std::vector<std::string> values =
        file.GetIniKeys(section, {key, "count( 0 )", "count( 0 )( 0 )", section});
    if (values[0] != value) __builtin_trap();  // one key read alone or among many: the same

    // Under a byte limit a larger file reads as empty.
    classIniFile limited(gbk, path);
    limited.byteLimit = rest.size() / 2 + 1;
    const std::string underLimit = limited.GetIniKey(section, key);
    if (limited.Oversized() != (rest.size() > limited.byteLimit)) __builtin_trap();
    if (limited.Oversized() && !underLimit.empty()) __builtin_trap();

    if (Plain(section) && Plain(key)) {
        if (!file.WriteIniKey(section, key, "written once") ||
            file.GetIniKey(section, key) != "written once")
            __builtin_trap();
        if (!file.WriteIniSection(section, {{key, "written twice"}, {"other", "x"}}) ||
            file.GetIniKey(section, key) != "written twice")
            __builtin_trap();
        file.DelIniKey(section, "other");
        file.DelIniSec(section);
    } else {
        file.WriteIniKey(section, key, "v");
        file.DelIniKey(section, key);
        file.DelIniSec(section);
    }
    return 0;
}
