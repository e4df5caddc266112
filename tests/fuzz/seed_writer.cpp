// Writes the seed corpus of every fuzz target into DIR/<target>/: small realistic inputs that
// start each target where the real exchange goes (the rest of the recorded hand, a proxy's
// replies, the lobby's messages and lines, the files the client writes, a player's clicks).
// The seeds are committed; run this again when an input format changes:
//   build/fuzz/bin/tarvex-fuzz-seeds tests/fuzz/seeds
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/events.hpp"
#include "app/input_router.hpp"
#include "chat/chat_line.hpp"
#include "core/client.hpp"
#include "hand/button_bar.hpp"
#include "hand/hand_records.hpp"
#include "hand/offer_state.hpp"
#include "hand/table_input.hpp"
#include "input_events.hpp"
#include "model/atomic_file.hpp"
#include "net/lobby_messages.hpp"
#include "prepared_table.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"

namespace tarvex::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Root folder of the corpus, set once by main from its one argument before any seed function runs;
// every Write puts its file in a folder of the target's name beneath it.
std::filesystem::path gOut;

// Creates the target's folder as needed and writes the bytes as a binary file, so a file of the
// same name from an earlier run is replaced.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    const auto dir = gOut / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Copies the characters byte for byte, so escaped GBK and UTF-8 bytes in the literals reach the
// seed file unchanged.
void Write(const std::string& target, const std::string& name, const std::string& text) {
    Write(target, name, Bytes(text.begin(), text.end()));
}

// Appends the whole frame, every one of its bytes, with nothing between frames.
void Append(Bytes& out, const Frame& f) {
    out.insert(out.end(), f.begin(), f.end());
}

// --- receive: the stage byte, the chunk byte (16: 273 bytes, about a frame a read), frames.

constexpr std::size_t kMaxFrames = (8192 - 2) / kFrameSize;

// The receive target's layout: the stage's value in the first byte, the chunk byte in the second,
// then the frames back to back.
Bytes StageStream(Stage stage, std::uint8_t chunk, const std::vector<Frame>& frames) {
    Bytes out{static_cast<std::uint8_t>(stage), chunk};
    for (const Frame& f : frames) Append(out, f);
    return out;
}

// Each receive seed starts a prepared stage and feeds either frames the recorded hand really sent
// after it or frames built here for a case the hand never reached.
void ReceiveSeeds() {
    const struct {
        Stage stage;
        const char* name;
    } rest[] = {{Stage::LoggedIn, "logged_in_then_seating"},
                {Stage::Won, "won_then_reveal_and_results"},
                {Stage::Settling, "settling_then_rest"}};
    // For these three stages the whole rest of the recorded hand is fed, capped at kMaxFrames so
    // that the stream with its two header bytes stays within 8192 bytes.
    for (const auto& r : rest)
        Write("receive", r.name, StageStream(r.stage, 16, FramesAfter(r.stage, kMaxFrames)));
    // In the hand the stream stops at the offer of our own discard: bytes alone make no click.
    for (const Stage stage : {Stage::Seated, Stage::Dealt}) {
        std::vector<Frame> until = FramesAfter(stage, kMaxFrames);
        // Finds the first frame whose byte 3 is the offer command and whose byte 6 is 1.
        const auto offer = std::find_if(until.begin(), until.end(), [](const Frame& f) {
            return f[3] == cmd::kOffer && f[6] == 1;
        });
        // Keeps that frame as the last one and drops everything after it; when no such frame is
        // found the whole list is kept.
        if (offer != until.end()) until.erase(offer + 1, until.end());
        Write("receive", stage == Stage::Seated ? "seated_then_deal" : "dealt_then_our_offer",
              StageStream(stage, 16, until));
    }
    // While we think, the others talk (GBK 快点吧).
    Frame chat = testing::ServerFrame(cmd::kChat, 4);
    const std::string hurry = "\xbf\xec\xb5\xe3\xb0\xc9";
    // Writes the phrase at the start of the payload; the rest of the frame keeps what ServerFrame
    // built.
    std::copy(hurry.begin(), hurry.end(), chat.begin() + kPayloadOffset);
    Write("receive", "our_turn_then_chat", StageStream(Stage::OurTurn, 16, {chat}));
    // Settled: the robots are ready, which prepares the table, and the next hand is dealt.
    std::vector<Frame> next;
    // One ready frame for each seat other than 1, each carrying a robot's login at the start of
    // its payload.
    for (const std::uint8_t seat : {2, 4, 8}) {
        Frame ready = testing::ServerFrame(cmd::kReady, seat, {0, 0, 0, 1});
        // Maps seat 2 to robot1, seat 4 to robot2 and seat 8 to robot3.
        const std::string login = "robot" + std::to_string(seat == 2 ? 1 : seat == 4 ? 2 : 3);
        std::copy(login.begin(), login.end(), ready.begin() + kPayloadOffset);
        next.push_back(ready);
    }
    // The first 22 frames the recorded hand sent after Seated serve as the deal of the next hand,
    // fed after the three ready frames.
    const std::vector<Frame> deal = FramesAfter(Stage::Seated, 22);
    next.insert(next.end(), deal.begin(), deal.end());
    Write("receive", "settled_then_next_deal", StageStream(Stage::Settled, 16, next));
    // The remaining results in one read, the way a burst arrives.
    Write("receive", "settling_rest_in_one_read",
          StageStream(Stage::Settling, 63, FramesAfter(Stage::Settling, kMaxFrames)));
    // A drawn hand: every seat's tiles shown, four scores of 0.
    std::vector<Frame> drawn;
    // Two reveal frames for each of the four seats, followed by a hand result of all zeros for
    // each.
    for (const std::uint8_t seat : {1, 2, 4, 8}) {
        drawn.push_back(testing::ServerFrame(cmd::kReveal, seat, {23, 132, 23, 38}));
        drawn.push_back(testing::ServerFrame(cmd::kReveal, seat, {133, 34, 19, 131}));
    }
    for (const std::uint8_t seat : {1, 2, 4, 8})
        drawn.push_back(testing::ServerFrame(cmd::kHandResult, seat, {0, 0, 0, 0}));
    Write("receive", "dealt_then_drawn_hand", StageStream(Stage::Dealt, 16, drawn));
}

// --- proxy: the line byte, then reads (a length byte and the bytes; 0 closes).

void Read(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    // One read of the proxy target: a length byte and then the bytes; an empty list writes the
    // single 0 that closes the connection.
    out.push_back(static_cast<std::uint8_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The login reply in reads of at most 255 bytes, the first glued to the end of `glue`.
void LoginReplyReads(Bytes& out, Bytes glue) {
    // Builds the server's login reply frame that the client reads once the proxy has connected.
    const Frame reply = testing::ServerFrame(cmd::kLogin, 0, {3, 8, 0, 1});
    // The glue goes first, so the tail of the proxy's reply and the start of the login frame share
    // a read, as they would when both arrive together.
    Bytes all = std::move(glue);
    all.insert(all.end(), reply.begin(), reply.end());
    // A read's length must fit in one byte, so the joined bytes are cut into reads of at most 255;
    // for 300 bytes that gives reads of 255 and 45.
    for (std::size_t at = 0; at < all.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, all.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(at),
                   all.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
}

// Proxy seeds follow the SOCKS5 exchange: the method choice, the username and password reply when
// method 2 is chosen, then the connect reply with its address type.
void ProxySeeds() {
    // The line byte comes first; the three successful seeds use 0, 1 and 2, and every refusal seed
    // uses 0.
    Bytes creds{0};
    // Version 5 picks method 2, username and password, which is followed by the sub-negotiation
    // reply of version 1 and status 0, success.
    Read(creds, {0x05, 0x02});
    Read(creds, {0x01, 0x00});
    // Connect reply: version 5, success, reserved, address type 1 with four IPv4 bytes, then port
    // 0x1B58, which is 7000.
    LoginReplyReads(creds, {0x05, 0x00, 0x00, 0x01, 127, 0, 0, 1, 0x1B, 0x58});
    Write("proxy", "credentials_ipv4_and_the_login_glued", creds);

    Bytes pieces{1};  // no credentials: method 0
    // Method 0 skips the credentials step, so the connect reply follows directly.
    Read(pieces, {0x05, 0x00});
    // The reply is split at odd points: a read of the version byte alone, then type 3 with the
    // name length 9 and the start of the name, then the rest of the name and the port.
    Read(pieces, {0x05});
    Read(pieces, {0x00, 0x00, 0x03, 9, 'l', 'o', 'c', 'a', 'l'});
    Read(pieces, {'h', 'o', 's', 't', 0x1B, 0x58});
    LoginReplyReads(pieces, {});
    Write("proxy", "no_credentials_domain_reply_in_pieces", pieces);

    Bytes v6{2};
    Read(v6, {0x05, 0x02});
    Read(v6, {0x01, 0x00});
    // Address type 4 is followed by sixteen address bytes and the two port bytes, all in one read.
    Read(v6, {0x05, 0x00, 0x00, 0x04, 0x20, 0x01, 0x0d, 0xb8, 0, 0,    0,
              0,    0,    0,    0,    0,    0,    0,    0,    1, 0x1B, 0x58});
    LoginReplyReads(v6, {});
    Write("proxy", "host_name_ipv6_reply", v6);

    // Each refusal stops the exchange at a different step: method 0xFF (none acceptable), a first
    // byte that is not version 5, credential status 1, a connect reply code of 5, and an empty
    // read that closes mid-reply.
    const struct {
        const char* name;
        std::vector<std::vector<std::uint8_t>> reads;
    } refusals[] = {
        {"no_acceptable_method", {{0x05, 0xFF}}},
        {"not_socks5", {{0x04, 0x00}}},
        {"credentials_refused", {{0x05, 0x02}, {0x01, 0x01}}},
        {"connect_refused", {{0x05, 0x02}, {0x01, 0x00}, {0x05, 0x05, 0x00, 0x01}}},
        {"closed_mid_reply", {{0x05, 0x00}, {0x05, 0x00, 0x00}, {}}},
    };
    // Same encoding as Read, taken from the table's vectors; the empty vector turns into the
    // closing 0.
    for (const auto& r : refusals) {
        Bytes out{0};
        for (const auto& read : r.reads) {
            out.push_back(static_cast<std::uint8_t>(read.size()));
            out.insert(out.end(), read.begin(), read.end());
        }
        Write("proxy", r.name, out);
    }
}

// --- window bus: the stage byte, then datagrams (length | quarter seconds << 5, bytes).

void Datagram(Bytes& out, std::int32_t message, std::int32_t w, std::int32_t l, int quarters,
              std::size_t length = 16) {
    // The low five bits hold the length and the bits above them the wait in quarter seconds;
    // quarters 7 with length 16 gives 7 << 5 | 16 = 240, so lengths must stay below 32 and
    // quarters below 8.
    out.push_back(static_cast<std::uint8_t>(length | (quarters << 5)));
    // The four 32-bit words go out little-endian, sixteen bytes in all, the last always 0.
    for (const std::int32_t v : {message, w, l, 0}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Cuts the body down to, or pads it with zeros up to, the length given: 15 drops the last byte
    // and 17 adds one zero byte.
    out.resize(out.size() - 16 + length);
}

void WindowBusSeeds() {
    // Stage bytes of the target's table: 0 logged in, 1 seated, 2 our turn, 3 settled.
    Bytes minimise{2};
    // Minimise, then restore, with half a second after each.
    Datagram(minimise, kSysCommand, kScMinimize, 0, 2);
    Datagram(minimise, kSysCommand, kScRestore, 0, 2);
    Write("window-bus", "minimise_and_restore_in_a_hand", minimise);

    Bytes query{1};
    Datagram(query, lobby::kStateQuery, 0, 0, 1);
    Datagram(query, lobby::kLeaveRequest, 0, 0, 4);
    Write("window-bus", "state_query_then_leave_when_seated", query);

    Bytes leave{2};
    Datagram(leave, lobby::kStateQuery, 0, 0, 0);
    Datagram(leave, lobby::kLeaveRequest, 0, 0, 7);
    Datagram(leave, lobby::kForcedLeave, 0, 0, 7);
    Write("window-bus", "leave_during_a_hand", leave);

    Bytes relogin{0};
    Datagram(relogin, lobby::kRelogin, 0, 0, 3);
    Write("window-bus", "relogin_while_waiting", relogin);

    // Datagrams of the wrong size are dropped by the endpoint; the whole one after them counts.
    Bytes junk{3};
    // The two mis-sized forced leaves come first, so the state query after them is the only whole
    // datagram.
    Datagram(junk, lobby::kForcedLeave, 0, 0, 0, 15);
    Datagram(junk, lobby::kForcedLeave, 0, 0, 0, 17 & 0x1F);
    Datagram(junk, lobby::kStateQuery, 0, 0, 1);
    Write("window-bus", "short_and_long_datagrams_after_a_hand", junk);
}

// --- command line: the lobby's one argument.

void CommandLineSeeds() {
    // Fields are separated by '$'; the seeds vary one thing each from the player line: the proxy
    // fields, the caption fields, spaces and a fraction around the port, out-of-range ports, one
    // '$' fewer, and a very long first field.
    const struct {
        const char* name;
        const char* line;
    } lines[] = {
        {"player", "alice$secret$127.0.0.1$7300$\xe6\x9c\xac\xe6\x9c\xba$0$$0$$$0$$$"},
        {"observer", "bob$watch2$127.0.0.1$7300$\xe6\x9c\xac\xe6\x9c\xba$0$$0$$$0$$$x"},
        {"proxy", "alice$k3y$10.1.2.3$7000$x$5$127.0.0.1$1080$pu$pw$0$$$"},
        {"proxy_host_name", "alice$k3y$game.example$7000$x$5$proxy.example$1080$$$0$$$"},
        {"caption_mode",
         "alice$secret$127.0.0.1$7300$x$0$$0$$$1$Dalmoor$\xe9\xba\xbb\xe5\xb0\x86$"},
        {"spaces_and_fraction", "  alice$secret$127.0.0.1$ 7300.5 $x$0$$0$$$0$$$  "},
        {"port_too_large", "alice$secret$127.0.0.1$99999$x$0$$0$$$0$$$"},
        {"negative_proxy_port", "alice$secret$127.0.0.1$7300$x$5$127.0.0.1$-1$$$0$$$"},
        {"twelve_fields", "alice$secret$127.0.0.1$7300$x$0$$0$$$0$$"},
        {"long_user_name",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn$KEY$127.0.0.1$7300$x$0$$0$$$0$$$"},
    };
    // One seed file per line, named after its case.
    for (const auto& l : lines) Write("command-line", l.name, std::string(l.line));
}

// --- settings files: section, line break, key, line break, the file.

std::string RecordOfOneSettledHand(int extraHand = 0) {
    // A whole client is prepared up to Settled, which writes the hand record; any failure aborts,
    // so no seed comes from a half-run client.
    FuzzHarness h;
    if (!Prepare(h, Stage::Settled)) std::abort();
    // Writes a second record under the given hand number into the same file, so the file holds two
    // hands.
    if (extraHand > 0) WriteHandRecord(h.c(), extraHand);
    std::string bytes;
    if (!ReadWholeFile(HandRecordPath(h.c()), bytes)) std::abort();
    return bytes;
}

// Replaces the first match only; when `from` is absent the text comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each settings seed is a section name, a line break, a key name, a line break, then the file the
// client parses.
void IniFileSeeds() {
    std::string chat;
    // The chat.ini shipped beside the program; without it the writer aborts rather than write a
    // seed that lacks its file.
    if (!ReadWholeFile(std::string(TARVEX_FUZZ_PROGRAM_DIR) + "/chat.ini", chat)) std::abort();
    Write("ini-file", "chat_ini", "Phrase1\nnum\n" + chat);
    // Looks up the record's hand count under the section and key the hand records use.
    Write("ini-file", "hand_record", "juNum:1\ncount( 0 )\n" + RecordOfOneSettledHand());
    // Mixes CRLF line ends, a section name in two cases, the same section twice, quoted values,
    // trailing blanks and comment lines.
    Write("ini-file", "quotes_comments_and_case",
          "Main\nName\n; a comment\r\n[main]\r\nname = \"quoted value\"  \r\n;name=commented\r\n"
          "[Main]\r\nname=second section\r\n\r\n[other]\r\nkey='single'\r\n");
    // A key line comes before any section header.
    Write("ini-file", "no_section_yet", "New Section\nnew key\nkey=outside any section\n");
    // Nothing follows the section and key lines, so the parsed file is empty.
    Write("ini-file", "empty_file", "s\nk\n");
    // A value of 1200 high bytes, 600 of each kind.
    Write("ini-file", "long_gbk_value",
          "s\nk\n[s]\nk=" + std::string(600, '\xb0') + std::string(600, '\xa1') + "\n");
}

// --- hand records: hand and table byte, the file.

void HandRecordSeeds() {
    const std::string one = RecordOfOneSettledHand();
    const std::string two = RecordOfOneSettledHand(2);
    // A hand record seed is one head byte followed by the whole file.
    const auto seed = [](std::uint8_t head, const std::string& file) {
        Bytes out{head};
        out.insert(out.end(), file.begin(), file.end());
        return out;
    };
    // 0x81 and 0x01 differ only in the top bit, matching the settled and logged-in names, and 0x82
    // goes with the two-hand file.
    Write("hand-records", "settled_hand_one", seed(0x81, one));
    Write("hand-records", "logged_in_hand_one", seed(0x01, one));
    Write("hand-records", "two_hands_bring_back_two", seed(0x82, two));
    const struct {
        const char* name;
        const char* count;
    } damaged[] = {{"huge_count", "99999"},   {"negative_count", "-5"},
                   {"fraction_count", "3.9"}, {"overflowing_count", "1e308"},
                   {"nan_count", "nan"},      {"hex_count", "0x10"}};
    // Each damaged seed rewrites the count entry of the one-hand record; this relies on that
    // record holding exactly "count( 0 )=17", since Replaced otherwise leaves the file as it was.
    for (const auto& d : damaged) {
        const std::string file =
            Replaced(one, "count( 0 )=17", std::string("count( 0 )=") + d.count);
        Write("hand-records", d.name, seed(0x01, file));
    }
}

// --- input: the stage byte, then events, played on a live client while they are written so
// that each one is encoded against the scene it will meet.

class InputSeed {
  public:
    // The stage byte is stored first; h_ is declared before bytes_, so the harness is built first
    // and then brought to the stage, aborting when it cannot get there.
    explicit InputSeed(std::uint8_t stageByte, Stage stage) : bytes_{stageByte} {
        if (!Prepare(h_, stage)) std::abort();
    }
    Client& c() { return h_.c(); }

    // Encodes the event against the scene as it stands, decodes it back and aborts unless kind,
    // window and (for events not found by hit) element survive the round trip, then plays it and
    // lets the fake timers run its wait, so the next event is encoded against the scene this one
    // left.
    void Add(const EventSpec& spec) {
        const Bytes event = EncodeEvent(c(), spec);
        std::size_t at = 0;
        const auto decoded = NextEvent(c(), event, at);
        if (!decoded || !decoded->event || decoded->event->kind != spec.kind ||
            decoded->event->window != spec.window ||
            (!spec.byHit && decoded->event->element != spec.element)) {
            std::fprintf(stderr, "seed event does not decode as written: %s %s\n",
                         spec.window.c_str(), spec.element.c_str());
            std::abort();
        }
        OnInput(c(), *decoded->event);
        // Running the decoded wait lets timers such as the discard countdown fire here just as
        // they will when the target replays the bytes.
        h_.timers.RunFor(decoded->waitSeconds);
        bytes_.insert(bytes_.end(), event.begin(), event.end());
    }
    // Press, release and click on a shown element, as the renderer reports a click.
    void Click(const std::string& window, const std::string& element, int index,
               std::uint8_t time = 2) {
        // Only the click carries a time; the down and up take 0.
        for (const InputKind kind : {InputKind::MouseDown, InputKind::MouseUp, InputKind::Click}) {
            EventSpec e;
            e.kind = kind;
            e.window = window;
            e.element = element;
            e.index = index;
            e.time = kind == InputKind::Click ? time : 0;
            Add(e);
        }
    }
    // Key down then up, with the key code in the index field.
    void Key(int key, const std::string& element = {}, int modifiers = 0) {
        for (const InputKind kind : {InputKind::KeyDown, InputKind::KeyUp}) {
            EventSpec e;
            e.kind = kind;
            e.element = element;
            e.index = key;
            e.modifiers = modifiers;
            Add(e);
        }
    }
    // The image of a tile in our hand, slot k.
    int OwnImage(int k) {
        // Players[0] is our seat; `at` throws if HandStart + k runs past the slots.
        const PlayerRecord& r = c().table.Players[0];
        return r.Slots.at(static_cast<std::size_t>(r.HandStart + k)).Image;
    }
    void Save(const std::string& name) { Write("input", name, bytes_); }

  private:
    FuzzHarness h_;
    Bytes bytes_;
};

// Each block prepares its own client, adds events in order and saves them; the stage byte must
// match the target's table named in the comment below.
void InputSeeds() {
    // Stage bytes of the target's table: 0 our turn, 1 dealt, 2 settled, 3 seated.
    {
        InputSeed s(0, Stage::OurTurn);
        // Moves the pointer over slots 0, 5 and 13 before clicking the image in slot 13.
        for (int k : {0, 5, 13}) {
            EventSpec move;
            move.kind = InputKind::MouseMove;
            move.element = names::kMJImage;
            move.index = s.OwnImage(k);
            s.Add(move);
        }
        s.Click(names::kTable, names::kMJImage, s.OwnImage(13), 10);
        s.Save("discard_by_click");
    }
    {
        InputSeed s(0, Stage::OurTurn);
        EventSpec wait;
        wait.kind = InputKind::MouseLeave;
        wait.time = 255;  // the countdown runs out: the client discards by itself
        s.Add(wait);
        // Two waits of the longest time, 255.
        s.Add(wait);
        s.Save("countdown_runs_out");
    }
    {
        InputSeed s(0, Stage::OurTurn);
        // Opens chat, types a line, presses Return, then presses Send.
        s.Click(names::kTable, names::kAnNiu, button::kChat);
        EventSpec type;
        type.kind = InputKind::TextChanged;
        type.element = names::kChat;
        type.text = "\xe4\xbd\xa0\xe5\xa5\xbd, table";
        s.Add(type);
        s.Key(kKeyReturn, names::kChat);
        s.Click(names::kTable, names::kAnNiu, button::kSend);
        s.Save("chat_line_sent");
    }
    {
        InputSeed s(0, Stage::OurTurn);
        // Each button is clicked in turn, then F1, Alt, C with modifiers 4, and Escape.
        for (int b : {button::kSettings, button::kResults, button::kHistory, button::kRules,
                      button::kMinimise})
            s.Click(names::kTable, names::kAnNiu, b);
        s.Key(kKeyF1);
        s.Key(kKeyAlt);
        s.Key(kKeyC, {}, 4);
        s.Key(kKeyEscape);
        s.Save("buttons_and_keys");
    }
    {
        InputSeed s(1, Stage::Dealt);
        EventSpec moved;
        moved.kind = InputKind::WindowMoved;
        moved.x = 20;
        moved.y = 10;
        s.Add(moved);
        EventSpec minimised;
        minimised.kind = InputKind::WindowMinimised;
        s.Add(minimised);
        // The same spec reused with only its kind changed.
        minimised.kind = InputKind::WindowRestored;
        s.Add(minimised);
        s.Click(names::kTable, names::kAnNiu, button::kExit);
        EventSpec close;
        close.kind = InputKind::WindowClose;
        s.Add(close);
        s.Save("exit_asked_and_window_moves");
    }
    {
        // Opens the history, double-clicks in its list, scrolls the score list, then presses Start
        // for the next hand.
        InputSeed s(2, Stage::Settled);
        s.Click(names::kTable, names::kAnNiu, button::kHistory);
        EventSpec pick;
        pick.kind = InputKind::DoubleClick;
        pick.window = names::kHero;
        pick.element = names::kNum;
        pick.y = 2;
        s.Add(pick);
        EventSpec scroll;
        scroll.kind = InputKind::ListScrolled;
        scroll.window = names::kScore;
        scroll.element = names::kState;
        scroll.index = 3;
        s.Add(scroll);
        s.Click(names::kTable, names::kAnNiu, button::kStart);
        s.Save("settled_history_and_start");
    }
    {
        InputSeed s(3, Stage::Seated);
        EventSpec right;
        right.kind = InputKind::RightClick;
        right.button = kRightButton;
        // Found by position, so the round-trip check skips the element.
        right.byHit = true;
        right.x = 40;
        right.y = 40;
        s.Add(right);
        // Sweeps the pointer from left to right along y = 230.
        for (std::uint8_t x : {16, 64, 128, 192, 240}) {
            EventSpec move;
            move.kind = InputKind::MouseMove;
            move.byHit = true;
            move.x = x;
            move.y = 230;
            s.Add(move);
        }
        s.Save("seated_pointer_over_the_table");
    }
}

}  // namespace
}  // namespace tarvex::fuzz

// Takes exactly one argument, the seeds folder; anything else prints the usage and returns 2.
int main(int argc, char** argv) {
    using namespace tarvex::fuzz;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argv[0]);
        return 2;
    }
    gOut = argv[1];
    // Each writer stands alone and only needs gOut set; those that prepare a client build a fresh
    // harness of their own.
    ReceiveSeeds();
    ProxySeeds();
    WindowBusSeeds();
    CommandLineSeeds();
    IniFileSeeds();
    HandRecordSeeds();
    InputSeeds();
    return 0;
}
