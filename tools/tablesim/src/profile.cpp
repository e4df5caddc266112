/*
 * Builds player profiles, both random robots and logged-in humans, and writes a profile into a
 * command-20 frame at fixed byte offsets. The level text is not stored in the profile:
 * ProfileFrame derives it from the balance.
 */
#include "profile.hpp"

#include <algorithm>

#include "tiles.hpp"

namespace tablesim {

std::string LevelText(std::int64_t balance) {
    // The thresholds are upper bounds that exclude themselves: 4999 gives 学徒 and 5000 gives 雀友.
    if (balance < 1000) return "新手";
    if (balance < 5000) return "学徒";
    if (balance < 20000) return "雀友";
    if (balance < 100000) return "高手";
    return "大师";
}

Frame ProfileFrame(const Profile& p, std::uint8_t seatNibble, bool ready,
                   const tarvex::GbkCodec& gbk) {
    Frame f = MakeFrame(cmd::kSeated, seatNibble);
    // Each PutBytes cuts its field at the given width, so a long nickname loses its bytes past 31.
    PutBytes(f, 16, 31, ToGbk(gbk, p.nickname));
    PutBytes(f, 48, 15, p.avatar);
    f[64] = static_cast<std::uint8_t>(p.sex);
    PutBytes(f, 72, 8, ToGbk(gbk, p.location));
    // Negative amounts are written as 0, because the fields are unsigned.
    PutU64(f, 80, static_cast<std::uint64_t>(std::max<std::int64_t>(p.points, 0)));
    PutU64(f, 88, static_cast<std::uint64_t>(std::max<std::int64_t>(p.credit, 0)));
    PutU64(f, 96, static_cast<std::uint64_t>(std::max<std::int64_t>(p.balance, 0)));
    // The level text follows the balance actually held, even when the balance field above was
    // clamped to 0.
    PutBytes(f, 112, 16, ToGbk(gbk, LevelText(p.balance)));
    PutI32(f, 152, p.logins);
    PutI32(f, 156, p.disconnects);
    PutI32(f, 160, p.wins);
    PutI32(f, 164, p.losses);
    PutBytes(f, 168, 15, p.login);
    PutBytes(f, 184, 23, ToGbk(gbk, p.title));
    f[208] = ready ? 1 : 0;
    PutBytes(f, 210, 8, p.voice1);
    PutBytes(f, 218, 8, p.voice2);
    return f;
}

namespace {

// A text followed by a number. Built by appending: GCC 12 at -O3 warns, wrongly, of an
// out-of-bounds copy inside `"text" + std::to_string(n)` (its restrict check on the inlined
// string concatenation), and the release build turns warnings into errors.
std::string Numbered(const char* text, long long number) {
    std::string s(text);
    s += std::to_string(number);
    return s;
}

}  // namespace

// The number draws from rng come in a fixed order (title, place, sex, avatar number, logins).
// Reordering them changes every robot that a given seed produces.
Profile RobotProfile(int number, std::uint64_t& rng) {
    static const char* const nicknames[] = {"机器人东风", "机器人南风", "机器人西风",
                                            "机器人北风", "机器人白板", "机器人发财"};
    static const char* const titles[] = {"雀友", "雀侠", "雀圣", "雀神"};
    static const char* const places[] = {"武汉", "汉口", "汉阳", "武昌"};
    Profile p;
    p.login = Numbered("robot", number);
    // The six nicknames repeat in a cycle: robot 7 gets the same nickname as robot 1. number must
    // be at least 1, or the index goes negative.
    p.nickname = nicknames[(number - 1) % 6];
    p.title = titles[RandomBelow(rng, 4)];
    p.location = places[RandomBelow(rng, 4)];
    p.sex = RandomBelow(rng, 2);
    // The avatar prefix follows the sex just drawn, with a number from 1 to 10: "m3" for sex 1,
    // "w3" for sex 0.
    p.avatar = Numbered(p.sex ? "m" : "w", 1 + RandomBelow(rng, 10));
    p.logins = 1 + RandomBelow(rng, 500);
    p.voice2 = p.sex ? "20" : "30";
    return p;
}

Profile HumanProfile(const std::string& login, std::int64_t balance, std::uint64_t& rng) {
    Profile p;
    p.login = login;
    // A human's nickname is its login. Only the avatar number draws from rng.
    p.nickname = login;
    p.title = "玩家";
    p.location = "武汉";
    p.balance = balance;
    p.avatar = Numbered("m", 1 + RandomBelow(rng, 10));
    return p;
}

}  // namespace tablesim
