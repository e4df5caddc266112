/*
 * Drives a fresh client along a recorded exchange to a chosen stage, so fuzz targets can start
 * from a table in a known state. Script builds the steps once: server frames, the player's own
 * discards and presses, and markers for the stages reached. Prepare gathers the server frames into
 * a burst and delivers it before each player action or marker. At each marker, Holds checks that
 * stage's promises, and Prepare stops once the requested stage passes. FramesAfter lends the same
 * script's frames as seeds. FeedStream and Press give other code the same ways to push bytes and
 * clicks into a harness. ScratchFolder gives each process one writable folder, which every
 * FuzzHarness empties before use.
 */
#include "prepared_table.hpp"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/start_up.hpp"
#include "core/client.hpp"
#include "hand/hand_records.hpp"
#include "hand/offer_state.hpp"
#include "net/frame_codec.hpp"
#include "ui/button_pictures.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"

namespace tarvex::fuzz {
namespace {

// One step of the recorded exchange: a frame from the server, or what the player did.
struct Step {
    // Only Server steps use frame. The other kinds use value: a tile for Discard, an operation
    // button for Claim, a Stage for Reached, and nothing for PressStart.
    enum class Kind : std::uint8_t { Server, Discard, Claim, PressStart, Reached };
    Kind kind = Kind::Server;
    Frame frame{};
    int value = 0;  // the tile, the operation button or the stage reached
};

// Writes no terminator. The rest of the field stays zero only because every Frame is built zeroed
// by Raw.
void PutText(Frame& f, std::size_t at, std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
}

// Writes little-endian. For example, 1000 (0x3E8) becomes E8 03 followed by six zero bytes.
void PutU64(Frame& f, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) f[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutU32(Frame& f, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The frame as the server writes it: every value as a whole 16-bit word.
Frame Raw(int command, std::uint8_t seat, std::array<std::uint16_t, 4> v, std::uint8_t byte7 = 0) {
    // Puts the command at byte 3, the seat bits at byte 6 and the extra byte at 7. The four words
    // go big-endian at bytes 8 to 15, so 0x0102 gives bytes 01 02. All other bytes stay zero.
    Frame f{};
    f[3] = static_cast<std::uint8_t>(command);
    f[6] = seat;
    f[7] = byte7;
    for (std::size_t k = 0; k < 4; ++k) {
        f[8 + 2 * k] = static_cast<std::uint8_t>(v[k] >> 8);
        f[9 + 2 * k] = static_cast<std::uint8_t>(v[k] & 0xFF);
    }
    return f;
}

Step Server(const Frame& f) {
    Step s;
    s.frame = f;
    return s;
}

Step Plain(int command, std::uint8_t seat, std::array<std::uint16_t, 4> v) {
    return Server(Raw(command, seat, v));
}

// Commands 3 and 23 name the player at byte 16.
Step Named(int command, std::uint8_t seat, std::string_view login, std::uint16_t v3 = 0) {
    // The optional value goes in the last word, at bytes 14 and 15. The ready frames in Script set
    // it to 1.
    Frame f = Raw(command, seat, {0, 0, 0, v3});
    PutText(f, 16, login);
    return Server(f);
}

// A profile as tablesim sends it; the texts are GBK already.
struct Profile {
    // Every field is written by Seated at a fixed offset. The texts are copied byte for byte, with
    // no conversion.
    std::string_view login;
    std::string_view nickname;
    std::string_view avatar;
    std::uint8_t sex;
    std::string_view location;
    std::uint32_t logins;
    std::string_view title;
    std::string_view voice2;
};

// GBK: 武汉, 武昌, 汉口, 雀友, 玩家, 雀圣, 机器人东风, 机器人南风, 机器人西风.
constexpr std::string_view kWuhan = "\xce\xe4\xba\xba";
constexpr std::string_view kWuchang = "\xce\xe4\xb2\xfd";
constexpr std::string_view kHankou = "\xba\xba\xbf\xda";
constexpr std::string_view kLevel = "\xc8\xb8\xd3\xd1";
constexpr std::string_view kPlayerTitle = "\xcd\xe6\xbc\xd2";
constexpr std::string_view kRobotTitle = "\xc8\xb8\xca\xa5";

// Entry 0 is the local player. Seated and Named take each entry's seat bit from its position, 1 <<
// p.
const std::array<Profile, 4> kProfiles{{
    {"alice", "alice", "m5", 1, kWuhan, 1, kPlayerTitle, "10"},
    {"robot1", "\xbb\xfa\xc6\xf7\xc8\xcb\xb6\xab\xb7\xe7", "w6", 0, kWuchang, 299, kRobotTitle,
     "30"},
    {"robot2", "\xbb\xfa\xc6\xf7\xc8\xcb\xc4\xcf\xb7\xe7", "m4", 1, kHankou, 17, kRobotTitle, "20"},
    {"robot3", "\xbb\xfa\xc6\xf7\xc8\xcb\xce\xf7\xb7\xe7", "w1", 0, kWuhan, 328, kRobotTitle, "30"},
}};

Step Seated(const Profile& p, std::uint8_t seatNibble) {
    // The three 64-bit values at 80, 88 and 96 are the same for every profile. Only the texts, sex
    // and login count vary.
    Frame f = Raw(cmd::kSeated, seatNibble, {});
    PutText(f, 16, p.nickname);
    PutText(f, 48, p.avatar);
    f[64] = p.sex;
    PutText(f, 72, p.location);
    PutU64(f, 80, 1000);   // points
    PutU64(f, 88, 100);    // credit
    PutU64(f, 96, 10000);  // balance
    PutText(f, 112, kLevel);
    PutU32(f, 152, p.logins);
    PutText(f, 168, p.login);
    PutText(f, 184, p.title);
    PutText(f, 210, "27");
    PutText(f, 218, p.voice2);
    return Server(f);
}

// The tiles turned over after the hand: the two next back tiles, then the next front ones.
constexpr std::array<std::uint8_t, 5> kNextWall{40, 65, 37, 130, 135};

Step Reveal(std::uint8_t seat, std::array<std::uint16_t, 4> tiles) {
    Frame f = Raw(cmd::kReveal, seat, tiles);
    // The wall tiles go after the four words, starting at byte 16.
    std::copy(kNextWall.begin(), kNextWall.end(), f.begin() + 16);
    return Server(f);
}

// Command 9: the amount in the payload, V1 = 1 for a gain, V3 the pair fan.
Step Result(std::uint8_t seat, bool gained, std::uint16_t fan, std::uint64_t amount) {
    Frame f = Raw(cmd::kHandResult, seat, {0, static_cast<std::uint16_t>(gained ? 1 : 0), 0, fan});
    PutU64(f, 16, amount);
    return Server(f);
}

Step Items(std::uint8_t seat, std::uint8_t k, std::array<std::uint16_t, 4> items) {
    // The k value goes in byte 7, numbering the frames of one seat from 0 to 2. LastItems sends k
    // = 3.
    return Server(Raw(cmd::kResultItems, seat, items, k));
}

// The fourth command 17 of a seat: the money that changed hands and the seat's new level.
Step LastItems(std::uint8_t seat, std::array<std::uint16_t, 4> items, std::uint64_t amount) {
    // The amount goes at byte 16 and the level text at byte 24, after the four words that the
    // other result-item frames also carry.
    Frame f = Raw(cmd::kResultItems, seat, items, 3);
    PutU64(f, 16, amount);
    PutText(f, 24, kLevel);
    return Server(f);
}

Step Discard(int tile) {
    Step s;
    s.kind = Step::Kind::Discard;
    s.value = tile;
    return s;
}

Step Claim(int button) {
    Step s;
    s.kind = Step::Kind::Claim;
    s.value = button;
    return s;
}

Step PressStart() {
    Step s;
    s.kind = Step::Kind::PressStart;
    return s;
}

Step Reached(Stage stage) {
    Step s;
    s.kind = Step::Kind::Reached;
    s.value = static_cast<int>(stage);
    return s;
}

Step LoginReply() {
    Frame f = Raw(cmd::kLogin, 0, {3, 8, 0, 1});  // 3 time-outs, 8-second turns, accepted
    PutText(f, 16, "http://127.0.0.1:8080/panel/index.html");
    return Server(f);
}

// The line given to StartUp in Prepare, with fields separated by '$'.
const std::string kPlayerLine = "alice$secret$127.0.0.1$7300$\xe6\x9c\xac\xe6\x9c\xba$0$$0$$$0$$$";

// Tablesim's second hand of seed 7 with alice at server seat 0 (seat bit 1) as the dealer,
// keep-alives left out; the discards and the pung are alice's own.
std::vector<Step> Script() {
    // The order of the steps matters. Each non-server step ends the burst before it, and each
    // Reached marker sits where its stage's checks in Holds must already be true.
    std::vector<Step> s;
    s.push_back(LoginReply());
    s.push_back(Reached(Stage::LoggedIn));
    s.push_back(Seated(kProfiles[0], 15));
    for (std::size_t p = 1; p < 4; ++p) s.push_back(Seated(kProfiles[p], 0));
    s.push_back(PressStart());  // before the match locks Start
    for (std::size_t p = 0; p < 4; ++p) {
        s.push_back(
            Named(cmd::kMatchPlayer, static_cast<std::uint8_t>(1 << p), kProfiles[p].login));
    }
    // Seats are announced a second time with their own seat bits, once the match has named each
    // player.
    for (std::size_t p = 0; p < 4; ++p) s.push_back(Seated(kProfiles[p], 1 << p));
    for (std::size_t p = 1; p < 4; ++p)
        s.push_back(Named(cmd::kReady, static_cast<std::uint8_t>(1 << p), kProfiles[p].login, 1));
    s.push_back(Reached(Stage::Seated));

    // Each Discard value must be in the local hand when its step comes, or Prepare fails. Each
    // Reached follows the frames that make its stage true.
    const std::initializer_list<Step> hand = {
        Plain(16, 1, {0, 0, 0, 2}),
        Plain(4, 1, {5, 4, 1, 6}),
        Plain(1, 1, {23, 132, 23, 38}),
        Plain(1, 2, {0, 0, 0, 0}),
        Plain(1, 4, {0, 0, 0, 0}),
        Plain(1, 8, {0, 0, 0, 0}),
        Plain(1, 1, {133, 34, 19, 131}),
        Plain(1, 2, {0, 0, 0, 0}),
        Plain(1, 4, {0, 0, 0, 0}),
        Plain(1, 8, {0, 0, 0, 0}),
        Plain(1, 1, {36, 41, 23, 133}),
        Plain(1, 2, {0, 0, 0, 0}),
        Plain(1, 4, {0, 0, 0, 0}),
        Plain(1, 8, {0, 0, 0, 0}),
        Plain(5, 1, {0, 0, 0, 67}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(5, 1, {0, 0, 0, 22}),
        Plain(14, 0, {0, 0, 19, 18}),
        Reached(Stage::Dealt),
        Plain(6, 1, {67, 0, 0, 0}),
        Reached(Stage::OurTurn),
        Discard(22),
        Plain(2, 1, {0, 0, 0, 22}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 73}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(7, 4, {64, 0, 0, 21}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(7, 4, {64, 0, 0, 21}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 65}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 69}),
        Plain(5, 1, {0, 0, 0, 134}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(134),
        Plain(2, 1, {0, 0, 0, 134}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 34}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 72}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 129}),
        Plain(5, 1, {0, 0, 0, 68}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(68),
        Plain(2, 1, {0, 0, 0, 68}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 22}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 34}),
        Plain(7, 8, {4, 35, 36, 34}),
        Plain(2, 8, {0, 0, 0, 72}),
        Plain(5, 1, {0, 0, 0, 20}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(20),
        Plain(2, 1, {0, 0, 0, 20}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 133}),
        Plain(6, 1, {9, 0, 0, 0}),
        Claim(op::kPung),
        Plain(7, 1, {8, 133, 133, 133}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(67),
        Plain(2, 1, {0, 0, 0, 67}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 137}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 38}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 71}),
        Plain(5, 1, {0, 0, 0, 33}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(33),
        Plain(2, 1, {0, 0, 0, 33}),
        Plain(7, 8, {8, 33, 33, 33}),
        Plain(2, 8, {0, 0, 0, 40}),
        Plain(5, 1, {0, 0, 0, 133}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(133),
        Plain(2, 1, {0, 0, 0, 133}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 35}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 129}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 73}),
        Plain(5, 1, {0, 0, 0, 73}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(73),
        Plain(2, 1, {0, 0, 0, 73}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 134}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 17}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 18}),
        Plain(5, 1, {0, 0, 0, 35}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(35),
        Plain(2, 1, {0, 0, 0, 35}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 73}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 65}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 38}),
        Plain(5, 1, {0, 0, 0, 21}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(21),
        Plain(2, 1, {0, 0, 0, 21}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 136}),
        Plain(7, 4, {8, 136, 136, 136}),
        Plain(2, 4, {0, 0, 0, 132}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 66}),
        Plain(7, 2, {8, 66, 66, 66}),
        Plain(2, 2, {0, 0, 0, 65}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 137}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 72}),
        Plain(5, 1, {0, 0, 0, 18}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(18),
        Plain(2, 1, {0, 0, 0, 18}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 41}),
        Plain(7, 4, {8, 41, 41, 41}),
        Plain(2, 4, {0, 0, 0, 131}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 22}),
        Plain(5, 1, {0, 0, 0, 130}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(130),
        Plain(2, 1, {0, 0, 0, 130}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 40}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 39}),
        Plain(7, 8, {8, 39, 39, 39}),
        Plain(2, 8, {0, 0, 0, 134}),
        Plain(5, 1, {0, 0, 0, 70}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(70),
        Plain(2, 1, {0, 0, 0, 70}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 67}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 17}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 67}),
        Plain(5, 1, {0, 0, 0, 20}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(20),
        Plain(2, 1, {0, 0, 0, 20}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 38}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 17}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(2, 8, {0, 0, 0, 134}),
        Plain(5, 1, {0, 0, 0, 18}),
        Plain(6, 1, {67, 0, 0, 0}),
        Discard(18),
        Plain(2, 1, {0, 0, 0, 18}),
        Plain(5, 2, {0, 0, 0, 0}),
        Plain(2, 2, {0, 0, 0, 20}),
        Plain(5, 4, {0, 0, 0, 0}),
        Plain(2, 4, {0, 0, 0, 39}),
        Plain(5, 8, {0, 0, 0, 0}),
        Plain(7, 8, {128, 0, 0, 19}),
        Reached(Stage::Won),
        Reveal(1, {38, 23, 132, 23}),
        Reveal(1, {36, 131, 19, 34}),
        Reveal(1, {0, 0, 23, 41}),
        Reveal(2, {37, 131, 130, 129}),
        Reveal(2, {69, 37, 71, 70}),
        Reveal(2, {0, 0, 69, 129}),
        Reveal(4, {68, 71, 19, 69}),
        Reveal(4, {0, 36, 67, 70}),
        Reveal(8, {135, 136, 19, 135}),
        Reveal(8, {0, 0, 0, 19}),
        Result(1, false, 6, 640),
        Result(2, false, 5, 320),
        Result(4, false, 8, 2560),
        Result(8, true, 4, 3520),
        Items(1, 0, {0, 0, 0, 0}),
        Items(1, 1, {0, 0, 0, 1}),
        Items(1, 2, {0, 1, 0, 10}),
        LastItems(1, {0, 1, 0, 0}, 640),
        Items(2, 0, {0, 0, 0, 0}),
        Items(2, 1, {0, 0, 0, 1}),
        Items(2, 2, {0, 0, 0, 10}),
        LastItems(2, {0, 1, 0, 0}, 320),
        Reached(Stage::Settling),
        Items(4, 0, {0, 2, 0, 0}),
        Items(4, 1, {0, 0, 0, 2}),
        Items(4, 2, {0, 0, 0, 10}),
        LastItems(4, {0, 1, 0, 256}, 640),
        Items(8, 0, {1, 0, 0, 0}),
        Items(8, 1, {0, 0, 0, 3}),
        Items(8, 2, {0, 0, 1, 10}),
        LastItems(8, {0, 1, 1, 0}, 1600),
        Reached(Stage::Settled),
    };
    // The hand follows the seating steps, so any stage after Seated first replays all of the
    // seating.
    s.insert(s.end(), hand.begin(), hand.end());
    return s;
}

const std::vector<Step>& TheScript() {
    // Built on first use and kept for the process, so Prepare and FramesAfter read the same steps
    // without rebuilding them.
    static const std::vector<Step> script = Script();
    return script;
}

// The server's frames since the player's last move arrive at once, as a burst does, and the
// tick takes them one by one until the ring holds no whole frame.
void Deliver(testing::Harness& h, std::vector<std::uint8_t>& burst) {
    // An empty burst adds no ticks, so two player actions in a row do not advance time between
    // them.
    if (burst.empty()) return;
    h.Arrive(burst);
    burst.clear();
    // The 400-tick cap stops a frame that the client never consumes from looping forever. The loop
    // also stops once the client ends.
    for (int i = 0; i < 400 && FrameAvailable(h.c()) && !h.c().terminated; ++i) h.Ticks(1);
}

// The image of the local hand's slot that holds the tile, or -1.
int ImageOfOwnTile(const Client& c, int tile) {
    // Searches only the local player's hand slots, from HandStart for HandCount slots. The first
    // slot with the tile and an image wins.
    const PlayerRecord& r = c.table.Players[0];
    for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s) {
        const Slot& slot = c.table.Players[0].Slots.at(static_cast<std::size_t>(s));
        // An image below 0 means the slot has no picture to press, so the search goes on.
        if (slot.Tile == tile && slot.Image >= 0) return slot.Image;
    }
    return -1;
}

bool Fail(std::string* why, std::string text) {
    // Always returns false, so callers can write return Fail(...). A null why simply drops the
    // text.
    if (why != nullptr) *why = std::move(text);
    return false;
}

// What each stage promises, checked once it is reached.
bool ReadySent(const testing::Harness& h) {
    // Scans every frame the socket has captured so far for a seat-status frame with byte 15 set to
    // 1.
    const auto frames = h.socket.Frames();
    return std::any_of(frames.begin(), frames.end(),
                       [](const Frame& f) { return f[3] == cmd::kSeatStatus && f[15] == 1; });
}

bool Holds(const testing::Harness& h, Stage stage, std::string* why) {
    const Client& c = *h.client;
    // The && chains in the cases below stop at the first failed check, so why describes only that
    // check.
    const auto expect = [&](bool ok, const char* what) {
        return ok || Fail(why, std::string(StageName(stage)) + ": " + what);
    };
    switch (stage) {
        case Stage::LoggedIn:
            return expect(c.net.LoggedIn, "not logged in");
        case Stage::Seated:
            // Every seat needs a name, meaning the local player and all three profiles were
            // seated.
            return expect(std::all_of(c.table.Players.begin(), c.table.Players.end(),
                                      [](const PlayerRecord& p) { return !p.Name.empty(); }),
                          "the table is not full") &&
                   expect(ReadySent(h), "no ready frame went out");
        case Stage::Dealt:
            return expect(c.hand.HandInProgress, "no hand running") &&
                   expect(c.table.WildTile == 19, "no wild tile") &&
                   expect(c.table.Players[0].HandCount == 14, "the deal did not reach our hand");
        case Stage::OurTurn:
            return expect(c.input.MayDiscard, "no discard offered");
        case Stage::Won:
            return expect(c.hand.HandInProgress, "the hand ended before its result");
        case Stage::Settling:
            return expect(c.results.resultFrameCounter == 8, "the result items did not count");
        case Stage::Settled:
            // This check relies on FuzzHarness emptying the scratch folder, so the record found is
            // the one this run wrote.
            return expect(!c.hand.HandInProgress, "the hand did not settle") &&
                   expect(std::filesystem::exists(HandRecordPath(c)), "no record written");
        // Count is not a stage. It passes with no checks.
        case Stage::Count:
            break;
    }
    return true;
}

}  // namespace

const char* StageName(Stage stage) {
    constexpr std::array<const char*, kStageCount> kNames{
        "logged in", "seated", "dealt", "our turn", "won", "settling", "settled"};
    const auto i = static_cast<std::size_t>(stage);
    // Any value from kStageCount upward, or any cast from an unknown number, gives "?".
    return i < kNames.size() ? kNames[i] : "?";
}

ScratchFolder& ScratchFolder::OfProcess() {
    // Created on first use. Its destructor removes the folder when the program exits.
    static ScratchFolder folder;
    return folder;
}

ScratchFolder::ScratchFolder() {
    // Memory-backed when there is such a place: the record writer flushes every file it writes.
    const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tarvex-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates a folder with a unique name. Without that
    // folder no harness can write records, so the process stops.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tarvex fuzz: no scratch folder");
        std::abort();
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Uses an error code so that a failed removal cannot throw during static destruction.
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Empty() const {
    std::error_code ignored;
    // Removes what the folder holds but keeps the folder itself. If the folder cannot be listed,
    // the loop does nothing.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

FuzzHarness::FuzzHarness() {
    files.programDirectory = TARVEX_FUZZ_PROGRAM_DIR;
    // Emptied before the path is handed over, so records from an earlier harness in the same
    // process cannot satisfy this run's checks.
    ScratchFolder::OfProcess().Empty();
    files.writableDirectory = ScratchFolder::OfProcess().Path();
}

bool Prepare(testing::Harness& h, Stage stage, std::string* why) {
    Client& c = h.c();
    // Needs a new harness, because every run replays the script from the first step.
    if (!StartUp(c, kPlayerLine)) return Fail(why, "start-up failed");
    h.Ticks(5);  // the login frame goes out once the socket is connected
    std::vector<std::uint8_t> burst;
    for (const Step& step : TheScript()) {
        if (step.kind == Step::Kind::Server) {
            // Server frames only collect here. They reach the client when the next action or
            // marker flushes the burst.
            burst.insert(burst.end(), step.frame.begin(), step.frame.end());
            continue;
        }
        Deliver(h, burst);
        switch (step.kind) {
            // Never reached, because server steps continue above. It is listed so the switch names
            // every kind.
            case Step::Kind::Server:
                break;
            case Step::Kind::Discard: {
                const int image = ImageOfOwnTile(c, step.value);
                // A missing tile means the client's hand has drifted from the script, and every
                // later step would be wrong.
                if (image < 0)
                    return Fail(why, "tile " + std::to_string(step.value) + " not in our hand");
                Press(h, names::kMJImage, image);
                break;
            }
            case Step::Kind::Claim:
                Press(h, names::kOperation, step.value);
                break;
            case Step::Kind::PressStart:
                Press(h, names::kAnNiu, kStartButton);
                break;
            case Step::Kind::Reached: {
                const auto reached = static_cast<Stage>(step.value);
                if (!Holds(h, reached, why)) return false;
                // The stage's own checks run before Prepare returns, so a returned true means that
                // stage held.
                if (reached == stage) return true;
                break;
            }
        }
        // Checked after every action or marker, so the reason given includes the client's last log
        // line.
        if (c.terminated) {
            const std::string last = h.process.logs.empty() ? "" : h.process.logs.back();
            return Fail(why, "the client ended on the way to " + std::string(StageName(stage)) +
                                 ": " + last);
        }
    }
    // Reached when the requested stage has no marker in the script, such as Count.
    return Fail(why, "no such stage");
}

void CheckEveryStage() {
    for (int s = 0; s < kStageCount; ++s) {
        // Each stage gets a fresh harness and a replay from the start, so a later stage costs
        // every earlier step again.
        FuzzHarness h;
        std::string why;
        if (!Prepare(h, static_cast<Stage>(s), &why)) {
            std::fprintf(stderr, "tarvex fuzz: the prepared table failed: %s\n", why.c_str());
            std::abort();
        }
    }
}

std::vector<Frame> FramesAfter(Stage stage, std::size_t maxFrames) {
    std::vector<Frame> frames;
    bool after = false;
    for (const Step& step : TheScript()) {
        // Frames collect from the stage's marker onward, capped at maxFrames. Player actions are
        // skipped, so frames that followed a discard or press arrive without it. A stage with no
        // marker gives an empty list.
        if (step.kind == Step::Kind::Reached && step.value == static_cast<int>(stage)) after = true;
        if (after && step.kind == Step::Kind::Server && frames.size() < maxFrames)
            frames.push_back(step.frame);
    }
    return frames;
}

void FeedStream(testing::Harness& h, std::span<const std::uint8_t> bytes, std::size_t chunk) {
    Client& c = h.c();
    // A zero chunk is raised to 1. Otherwise at would never move and the loop would not end.
    chunk = std::max<std::size_t>(chunk, 1);
    std::size_t at = 0;
    while (at < bytes.size() && !c.terminated) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        OnSocketData(c, bytes.subspan(at, n));
        at += n;
        // Each chunk is followed by 0.15 s of timers. The final run then allows time for every
        // whole frame plus four more, doubled. For example, two frames' worth of bytes gives (2 +
        // 4) × 0.05 × 2 = 0.6 s.
        h.timers.RunFor(0.05 * 3);
    }
    // Enough ticks for every whole frame still in the ring.
    h.timers.RunFor(0.05 * (static_cast<double>(bytes.size()) / kFrameSize + 4) * 2);
}

void Press(testing::Harness& h, const char* element, int index) {
    // Only elements of the table window can be pressed, by family name and item index.
    const Element& e = h.c().scene.table.At(element, static_cast<std::size_t>(index));
    InputEvent input;
    input.element = element;
    input.index = index;
    input.button = kLeftButton;
    // The centre of the element, in the element's own coordinates, like the non-hit path of
    // NextEvent.
    input.x = e.left + e.width / 2;
    input.y = e.top + e.height / 2;
    // Sends the three events a real click produces, in their usual order: down, up, then click.
    for (const InputKind kind : {InputKind::MouseDown, InputKind::MouseUp, InputKind::Click}) {
        input.kind = kind;
        OnInput(h.c(), input);
    }
}

}  // namespace tarvex::fuzz
