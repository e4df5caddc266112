// The chat: the chat line and its private prefix, receiving (history, status area, filter,
// blink), the quick phrases and the speech bubbles, driven through events on fakes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chat/chat_line.hpp"
#include "chat/chat_receive.hpp"
#include "chat/chat_session.hpp"
#include "chat/ini_file.hpp"
#include "chat/quick_phrases.hpp"
#include "fakes.hpp"
#include "hand/button_bar.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "ui/picture_tables.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

// Seat bits of views 0..3 when the local seat bit is 1.
constexpr std::array<std::uint8_t, 4> kSeatOfView{1, 8, 4, 2};
// Index v is view v's nickname; view 0 is the local player, so outgoing lines start with its name.
const std::array<std::string, 4> kNames{"阿明", "Ann", "Bob", "小红"};

// Builds long received lines, such as 60 copies of one character for the status-area cut.
std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Each test gets a fresh client and its own directory holding the phrase and word files that
// StartChat loads.
class Chat : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory name combines the process id and the test name, so tests never share
        // files.
        dir = fs::temp_directory_path() /
              ("tarvex-chat-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The phrase file in GBK, as it is shipped; the word list in UTF-8.
        const std::string ini =
            "[Phrase1]\r\nnum=2\r\n1=快点吧\r\n2=谢谢\r\n[Phrase2]\r\nnum=3\r\n1=你好\r\n2=再见\r\n"
            "3=打得好\r\n";
        // Written through the client's own GBK encoder, so loading the phrases exercises GBK
        // decoding.
        std::ofstream(dir / "chat.ini", std::ios::binary) << c().gbk.Encode(ini);
        // A comment line, a blank line, and a short word contained in a longer one; the filter
        // test expects the first two dropped and the listed order kept.
        std::ofstream(dir / "words.txt", std::ios::binary)
            << "# test list\n他妈的\n妈的\nfuck\n\nshit\n";
        h.files.programDirectory = dir.string();
        for (std::size_t v = 0; v < 4; ++v) {
            c().table.Players[v].Seat = kSeatOfView[v];
            c().profiles[v].Nickname = kNames[v];
        }
        c().net.LoggedIn = true;
        BuildPictureTables(c());
        // Runs last, after programDirectory points at the new files, so the phrases and words are
        // read from them.
        StartChat(c());
    }
    void TearDown() override { fs::remove_all(dir); }

    Client& c() { return h.c(); }
    Element& Input() { return c().scene.table.At("Chat"); }
    std::vector<std::string>& History() { return c().scene.Floating("Talk").At("Text1").lines; }

    // cursor is the caret position sent with the key; the prefix handling reads it on Backspace.
    void Key(int key, int cursor = 0) {
        InputEvent e;
        e.kind = InputKind::KeyDown;
        e.element = "Chat";
        e.key = key;
        e.cursor = cursor;
        OnInput(c(), e);
    }
    void Type(const std::string& text) {
        InputEvent e;
        e.kind = InputKind::TextChanged;
        e.element = "Chat";
        e.text = text;
        OnInput(c(), e);
    }
    void Click(const char* element, int index = 0, const char* window = "Table", double y = 0) {
        InputEvent e;
        e.kind = InputKind::Click;
        e.window = window;
        e.element = element;
        e.index = index;
        e.y = y;
        OnInput(c(), e);
    }

    // The chat frames queued so far: their headers and texts.
    struct Sent {
        FrameHeader header;
        std::string text;
    };
    // Drains every queued frame; the text is the payload up to its first zero byte or
    // kChatTextEnd, decoded from GBK so assertions compare readable text.
    std::vector<Sent> TakeSent() {
        std::vector<Sent> sent;
        while (OutgoingFramePending(c())) {
            const Frame f = TakeOutgoingFrame(c());
            const FrameHeader header = DecodeHeader(f);
            std::string gbk;
            for (std::size_t i = kPayloadOffset; i < kChatTextEnd && f[i] != 0; ++i)
                gbk.push_back(static_cast<char>(f[i]));
            sent.push_back({header, c().gbk.Decode(gbk)});
        }
        return sent;
    }

    // A chat frame from the server, read and dispatched as the tick does.
    void Receive(int view, const std::string& text, std::array<std::int16_t, 4> values = {}) {
        // Built as the server sends it, then parsed and dispatched on the tick's path; a
        // terminated client stops the test at once.
        Frame f =
            testing::ServerFrame(cmd::kChat, kSeatOfView[static_cast<std::size_t>(view)], values);
        const std::string gbk = c().gbk.Encode(text);
        std::copy(gbk.begin(), gbk.end(), f.begin() + kPayloadOffset);
        h.Arrive(f);
        ParseFrame(c());
        Dispatch(c(), c().frames.Header);
        ASSERT_FALSE(c().terminated);
    }

    Harness h;
    fs::path dir;
};

// Timeline: Enter at 0 s sends, Enter at 0.5 s is refused and its line dropped, and by 0.81 s the
// limit has lifted.
TEST_F(Chat, EnterTwiceWithin800MsSendsTheFirstAndRefusesTheSecond) {
    Type("第一句");
    Key(kKeyReturn);
    Type("第二句");
    h.timers.RunFor(0.5);
    Key(kKeyReturn);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "阿明说道: 第一句");
    EXPECT_EQ(sent[0].header.command, cmd::kChat);
    EXPECT_EQ(sent[0].header.seat, 1);
    EXPECT_EQ(sent[0].header.value, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(History().back(), "（发送消息太快！）");
    EXPECT_EQ(Input().text, "");  // the refused line is lost

    // 0.5 s plus 0.31 s is 0.81 s, just past the 800 ms window opened by the first Enter.
    h.timers.RunFor(0.31);  // 800 ms after the first Enter
    EXPECT_TRUE(c().chat.ChatAllowed);
    Type("第三句");
    Key(kKeyReturn);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "阿明说道: 第三句");

    // An empty Enter sends nothing but still starts the limit.
    h.timers.RunFor(1);
    // The line is empty here, yet the Enter still opens the window, so ChatAllowed goes false with
    // nothing sent.
    Key(kKeyReturn);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(c().chat.ChatAllowed);
}

TEST_F(Chat, SendButtonIgnoresTheLimitAndObserversSendNothing) {
    Type("一");
    Key(kKeyReturn);
    Type("二");
    // The Send button goes out even though the Enter just before started the limit, so two frames
    // are queued.
    Click("AnNiu", button::kSend);
    EXPECT_EQ(TakeSent().size(), 2u);

    // In observer mode neither Enter nor Send queues a frame, and the typed text stays in the chat
    // line.
    c().table.ObserverMode = kSet;
    h.timers.RunFor(1);
    Type("旁观");
    Key(kKeyReturn);
    Click("AnNiu", button::kSend);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Input().text, "旁观");
}

TEST_F(Chat, HeadPictureMakesAPrivateRemarkAndASecondClickReplacesThePrefix) {
    Type("晚上好");
    // The Tou index is a view; a second click replaces only the prefix and keeps the typed words.
    Click("Tou", 2);
    EXPECT_EQ(Input().text, "你对Bob说: 晚上好");
    Click("Tou", 1);
    EXPECT_EQ(Input().text, "你对Ann说: 晚上好");
    EXPECT_EQ(c().chat.WhisperTarget, kSeatOfView[1]);
    Click("Tou", 0);  // one's own picture: nothing
    EXPECT_EQ(Input().text, "你对Ann说: 晚上好");

    Key(kKeyReturn);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // When sent, the prefix uses the local nickname, value[1] carries the target's seat bit, and
    // both the prefix and the line are cleared.
    EXPECT_EQ(sent[0].text, "阿明对Ann说: 晚上好");
    EXPECT_EQ(sent[0].header.value[1], kSeatOfView[1]);
    EXPECT_EQ(c().chat.WhisperPrefix, "");
    EXPECT_EQ(Input().text, "");
}

TEST_F(Chat, TheNameLabelStartsTheSamePrivateRemarkAsTheHeadPicture) {
    // What each click leaves in the chat line, and the frame its line goes out in.
    struct Result {
        std::string input;
        std::uint8_t target;
        std::vector<Frame> frames;
    };
    // Records the chat line and target after the click, then sends and waits a second so the next
    // call is not refused by the Enter limit.
    auto remark = [&](const char* element, int view) {
        Type("打得好");
        Click(element, view);
        Result r{Input().text, c().chat.WhisperTarget, {}};
        Key(kKeyReturn);
        h.timers.RunFor(1);  // past the Enter limit
        while (OutgoingFramePending(c())) r.frames.push_back(TakeOutgoingFrame(c()));
        return r;
    };
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        const Result head = remark("Tou", view);
        const Result name = remark("Nid", view);
        EXPECT_EQ(head.input, "你对" + kNames[static_cast<std::size_t>(view)] + "说: 打得好");
        EXPECT_EQ(name.input, head.input);
        EXPECT_EQ(name.target, head.target);
        EXPECT_EQ(head.target, kSeatOfView[static_cast<std::size_t>(view)]);
        ASSERT_EQ(head.frames.size(), 1u);
        // Compared byte for byte: the name label and the head picture must produce identical
        // frames.
        EXPECT_EQ(name.frames, head.frames) << "the same bytes on the wire";
    }

    // One's own name, or an observer's click: a line for everyone, as before.
    struct Case {
        const char* what;
        int view;
        bool observer;
    };
    for (const Case& k : {Case{"own name", 0, false}, Case{"observer", 2, true}}) {
        SCOPED_TRACE(k.what);
        // Each case sets observer mode itself, since the cases share one client.
        c().table.ObserverMode = k.observer ? kSet : kClear;
        Type("打得好");
        Click("Nid", k.view);
        EXPECT_EQ(Input().text, "打得好");
        EXPECT_EQ(c().chat.WhisperPrefix, "");
    }
}

TEST_F(Chat, OneBackspaceInsideThePrefixRemovesAllOfItAndKeepsTheLine) {
    Type("出牌快点");
    Click("Tou", 3);
    ASSERT_EQ(Input().text, "你对小红说: 出牌快点");
    // The caret after "说" (5 characters in): Backspace deletes that one character.
    Key(kKeyBackspace, 5);
    Type("你对小红: 出牌快点");
    EXPECT_EQ(Input().text, "出牌快点");
    EXPECT_EQ(c().chat.WhisperPrefix, "");
    EXPECT_EQ(c().chat.WhisperTarget, 0);

    // A Backspace in the typed line leaves the prefix alone.
    Click("Tou", 3);
    // A caret at 10 lies inside the typed part, so only that part changes.
    Key(kKeyBackspace, 10);
    Type("你对小红说: 出牌快");
    EXPECT_EQ(Input().text, "你对小红说: 出牌快");
    EXPECT_EQ(c().chat.WhisperPrefix, "你对小红说: ");

    // Only the prefix, nothing typed after it: nothing is sent.
    Type("你对小红说: ");
    // A line holding only the prefix counts as empty.
    Key(kKeyReturn);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Chat, AHundredTwoByteCharactersWrapIntoFiveEntries) {
    std::string text;
    // A hundred consecutive CJK characters; every entry after the first gains a leading space, so
    // the characters split as 24, 23, 23, 23 and 7.
    for (int i = 0; i < 100; ++i) AppendUtf8(U'一' + static_cast<char32_t>(i), text);
    const auto entries = WrapForHistory(text);
    ASSERT_EQ(entries.size(), 5u);
    const std::array<std::size_t, 5> lengths{24, 24, 24, 24, 8};  // with the leading spaces
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(CountCharacters(entries[i]), lengths[i]) << i;
        EXPECT_EQ(entries[i].starts_with(' '), i > 0) << i;
        // Removing each added space must give back the input exactly.
        joined += i > 0 ? entries[i].substr(1) : entries[i];
    }
    EXPECT_EQ(joined, text);  // nothing lost, nothing twice

    // Single-byte text: 47 then 46 a line, the break after the 46th column.
    const auto ascii = WrapForHistory(std::string(100, 'a'));
    // One hundred ASCII characters split as 47, 46 and 7, with a space leading each continuation
    // entry.
    ASSERT_EQ(ascii.size(), 3u);
    EXPECT_EQ(ascii[0].size(), 47u);
    EXPECT_EQ(ascii[1], " " + std::string(46, 'a'));
    EXPECT_EQ(ascii[2], " " + std::string(7, 'a'));
    EXPECT_TRUE(WrapForHistory("").empty());
}

TEST_F(Chat, LocalNicknameBecomesYouUnlessTheLineIsASystemNotice) {
    struct Case {
        std::string in, shown;
    };
    // Only the first occurrence of the local nickname changes, and a line starting with the
    // system-notice label is left whole.
    const std::vector<Case> cases{
        {"阿明说道: 大家好", "你说道: 大家好"},
        {"Ann对阿明说: 你好阿明", "Ann对你说: 你好阿明"},  // only the first occurrence
        {"系统提示: 阿明进入了游戏", "系统提示: 阿明进入了游戏"},
        {"Bob说道: hi", "Bob说道: hi"},
    };
    for (const Case& k : cases) {
        Receive(2, k.in);
        EXPECT_EQ(History().back(), k.shown) << k.in;
        EXPECT_EQ(StatusLine(c(), History().size() == 1 ? 0 : 1), k.shown);
    }
}

TEST_F(Chat, FilterTakesOutListedWordsExactlyAndCompletely) {
    const auto& words = c().chat.words;
    ASSERT_EQ(words, (std::vector<std::string>{"他妈的", "妈的", "fuck", "shit"}));
    // The longer entry is taken out before its shorter part; matching is case-sensitive, so only
    // the lowercase form is removed.
    EXPECT_EQ(FilterWords(words, "你他妈的真行"), "你真行");  // the longer entry first
    EXPECT_EQ(FilterWords(words, "fuck you FUCK Fuck"), " you FUCK Fuck");
    // Removal repeats until no listed word is left: taking out the inner word joins the outer
    // letters into it again, and that is removed too.
    EXPECT_EQ(FilterWords(words, "fufuckck shshitit"), " ");  // nothing left behind
    Receive(1, "Ann说道: shit happens");
    // Received lines go through the filter, which leaves two spaces after the colon.
    EXPECT_EQ(History().back(), "Ann说道:  happens");
}

TEST_F(Chat, TheStatusAreaShowsTheLastTwoLinesAndOnlyOthersMakeTheButtonBlink) {
    Receive(0, "阿明说道: 一");
    // A line from view 0 is the local player's own echo and starts no blink; lines from others set
    // the count to 8.
    EXPECT_EQ(c().chat.ChatBlink, 0);  // our own line comes back: no blink
    Receive(1, "Ann说道: 二");
    Receive(3, "小红说道: " + Repeat("长", 60));
    EXPECT_EQ(StatusLine(c(), 0), "Ann说道: 二");
    // The 60-character line is cut to 45 characters in the status area.
    EXPECT_EQ(CountCharacters(StatusLine(c(), 1)), 45u);
    EXPECT_EQ(c().chat.ChatBlink, 8);

    // Blink steps: lit on odd counts, normal on even ones, normal once over.
    Element& chatButton = c().scene.table.At("AnNiu", button::kChat);
    // The chat button's normal and lit pictures are entries 2 and 3 of ButtonPictures.
    const int normal = c().pictures.ButtonPictures.at(2);
    const int lit = c().pictures.ButtonPictures.at(3);
    std::vector<int> looks;
    // Nine steps cover the eight blink counts and one more, after which the button stays normal.
    for (int i = 0; i < 9; ++i) {
        BlinkStep(c());
        looks.push_back(chatButton.picture);
    }
    EXPECT_EQ(looks,
              (std::vector<int>{normal, lit, normal, lit, normal, lit, normal, lit, normal}));
}

TEST_F(Chat, ReceivedTextIsShownAsCharactersAndCannotBreakTheHistory) {
    // Markup is kept as plain characters.
    Receive(1, "Ann说道: <b>x</b><img src=x>");
    EXPECT_EQ(History().back(), "Ann说道: <b>x</b><img src=x>");

    // Invalid GBK: one "?" a bad pair, and the client goes on.
    Frame f = testing::ServerFrame(cmd::kChat, kSeatOfView[1]);
    // Each invalid pair becomes one '?'; only the letters and '?' may appear in the shown line.
    const std::uint8_t bad[] = {'A', 0x81, 0x20, 'B', 0xFF, 0xFF, 'C'};
    std::copy(std::begin(bad), std::end(bad), f.begin() + kPayloadOffset);
    h.Arrive(f);
    ParseFrame(c());
    Dispatch(c(), c().frames.Header);
    EXPECT_FALSE(c().terminated);
    EXPECT_EQ(History().back().find_first_not_of("AB?C"), std::string::npos) << History().back();

    // A 10 kB line with direction overrides and control characters, straight to the receiver.
    std::string flood = "Bob说道: \u202E\u200F\x01\x1b[2J\t";
    while (flood.size() < 10240) flood += "a\u202Eb\r\n中";
    FrameHeader header;
    header.command = cmd::kChat;
    header.seat = kSeatOfView[2];
    // Calls ReceiveChat directly, so the text can be longer than a frame's payload.
    ReceiveChat(c(), header, flood);
    EXPECT_LE(History().size(), 100u);
    for (const std::string& line : History()) {
        std::size_t width = 0;
        for (std::size_t pos = 0; pos < line.size();) {
            const char32_t ch = NextCodePoint(line, pos);
            // Every kept code point is printable: the control characters and both direction marks
            // have been removed.
            EXPECT_GE(ch, 0x20u);
            EXPECT_FALSE(ch == 0x202E || ch == 0x200F) << "a direction mark survived";
            // ASCII counts as one column and everything else as two; no history line may exceed
            // 49.
            width += ch < 0x80 ? 1 : 2;
        }
        EXPECT_LE(width, 49u);
    }
    EXPECT_LE(CountCharacters(StatusLine(c(), 1)), 45u);

    // A chat frame from no seat at all still reaches the history, unspoken.
    FrameHeader nobody = header;
    nobody.seat = 0;
    // Seat 0 matches no view; the values would otherwise name a phrase clip, yet nothing is
    // played.
    nobody.value = {1, 0, 0, 1};
    ReceiveChat(c(), nobody, "谁说的");
    EXPECT_EQ(History().back(), "谁说的");
    EXPECT_TRUE(h.sound.played.empty());
}

TEST_F(Chat, HistoryKeepsItsLastHundredLinesAndLeavingEmptiesIt) {
    // Of 130 lines only the last 100 (numbers 30 to 129) remain, and the list is scrolled to show
    // the last one.
    for (int i = 0; i < 130; ++i) Receive(1, "Ann说道: " + std::to_string(i));
    ASSERT_EQ(History().size(), 100u);
    EXPECT_EQ(History().back(), "Ann说道: 129");
    EXPECT_EQ(History().front(), "Ann说道: 30");
    const Element& list = c().scene.Floating("Talk").At("Text1");
    EXPECT_EQ(list.topRow, 100 - VisibleListRows(list));  // scrolled to the last line
    ClearChatHistory(c());
    EXPECT_TRUE(History().empty());
}

TEST_F(Chat, PhraseFromAMinimisedTableIsSpokenButShowsNoBubble) {
    c().chat.MatchStarted = kSet;
    c().scene.table.minimized = true;
    Receive(2, "Bob说道: 打得好", {2, 0, 0, 3});
    // value[0] and value[3] pick list 2, phrase 3; the clip plays even while the table is
    // minimised, but no bubble appears.
    EXPECT_EQ(h.sound.played, (std::vector<std::string>{"voice 2 v0000203.wav"}));
    const SceneWindow* bubble = c().scene.FindFloating("speak2");
    EXPECT_TRUE(bubble == nullptr || !bubble->visible);
    EXPECT_EQ(History().back(), "Bob说道: 打得好");

    // Restored: the receiver's own copy of the phrase in the speaker's bubble, fading.
    c().scene.table.minimized = false;
    Receive(2, "Bob说道: whatever the frame says", {2, 0, 0, 3});
    bubble = c().scene.FindFloating("speak2");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->visible);
    EXPECT_EQ(bubble->title, "speakbox");
    // The bubble shows the receiver's own entry for list 2, phrase 3, not the frame's text, and
    // starts at opacity 0 to fade in.
    EXPECT_EQ(bubble->At("Phrase").text, "打得好");
    EXPECT_EQ(bubble->opacity, 0);

    // Before the match starts, and for a number the list lacks: no bubble, the clip still asked.
    c().chat.MatchStarted = kClear;
    Receive(1, "Ann说道: ?", {1, 0, 0, 1});
    EXPECT_EQ(c().scene.FindFloating("speak1"), nullptr);
    c().chat.MatchStarted = kSet;
    // Phrase 9 lies beyond list 1's two entries: no bubble appears, but the clip is still
    // requested.
    Receive(1, "Ann说道: ?", {1, 0, 0, 9});
    EXPECT_EQ(c().scene.FindFloating("speak1"), nullptr);
    EXPECT_EQ(h.sound.played.back(), "voice 1 v0000109.wav");
}

TEST_F(Chat, BubbleFadesInHoldsAndFadesOutOnItsTimer) {
    c().chat.MatchStarted = kSet;
    Receive(3, "小红说道: 快点吧", {1, 0, 0, 1});
    const SceneWindow& bubble = *c().scene.FindFloating("speak3");
    std::vector<int> opacities;
    int peak = 0;
    // Steps at the fade interval until the bubble hides; the 400-step cap ends the loop if it
    // never does.
    for (int step = 0; step < 400 && bubble.visible; ++step) {
        h.timers.RunFor(kBubbleFadeIntervalMs / 1000.0);
        opacities.push_back(bubble.opacity);
        peak = std::max(peak, bubble.opacity);
    }
    EXPECT_FALSE(bubble.visible);
    EXPECT_EQ(bubble.At("Phrase").text, "");
    EXPECT_FALSE(h.timers.IsActive(TimerId::BubbleFade));
    EXPECT_EQ(peak, 208);
    // 26 steps in, about 250 held, 53 out.
    const auto held = std::count(opacities.begin(), opacities.end(), 208);
    // About 251 samples sit at the peak of 208, with a couple either way allowed.
    EXPECT_NEAR(static_cast<double>(held), 251, 2);
    EXPECT_NEAR(static_cast<double>(opacities.size()), 26 + 251 + 53, 3);
    // Opacity never falls during the first 26 samples, the fade-in.
    EXPECT_TRUE(std::is_sorted(opacities.begin(), opacities.begin() + 26));

    // Leaving the table closes a bubble mid-fade.
    Receive(3, "小红说道: 快点吧", {1, 0, 0, 1});
    h.timers.RunFor(0.2);
    // Hides the bubble at once, clears MatchStarted and stops the fade timer, even mid-fade.
    EndMatchChat(c());
    EXPECT_FALSE(bubble.visible);
    EXPECT_FALSE(c().chat.MatchStarted);
    EXPECT_FALSE(h.timers.IsActive(TimerId::BubbleFade));
}

TEST_F(Chat, DoubleClickedPhraseGoesOutWithItsListAndNumber) {
    // Phrases is indexed from 0, so the file's list 2 is Phrases[1].
    ASSERT_EQ(c().chat.Phrases[1], (std::vector<std::string>{"你好", "再见", "打得好"}));
    Click("imgword2");
    const SceneWindow& window = *c().scene.FindFloating("huifu");
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.At("List2").visible);
    EXPECT_FALSE(window.At("List1").visible);

    InputEvent dclick;
    dclick.kind = InputKind::DoubleClick;
    dclick.window = "huifu";
    dclick.element = "List2";
    // Half a row into the third row selects row index 2, which is phrase number 3.
    dclick.y = window.At("List2").top + 2.5 * kListRowHeight;  // the third row
    OnInput(c(), dclick);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // value[0] carries list 2 and value[3] phrase 3; the window closes after sending.
    EXPECT_EQ(sent[0].header.value, (std::array<std::int16_t, 4>{2, 0, 0, 3}));
    EXPECT_EQ(sent[0].text, "阿明说道: 打得好");
    EXPECT_FALSE(window.visible);

    // With a private prefix pending the phrase is a private remark; no 800 ms limit for phrases.
    Type("x");
    // The Enter just before starts the 800 ms limit, and the phrase below still goes out.
    Key(kKeyReturn);
    TakeSent();
    Click("Tou", 2);
    Click("imgword1");
    dclick.window = "huifu";
    dclick.element = "List1";
    dclick.y = window.At("List1").top + 1;
    OnInput(c(), dclick);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // With a private prefix pending, value[1] carries the target seat, the text uses the private
    // form, and the prefix is used up.
    EXPECT_EQ(sent[0].header.value, (std::array<std::int16_t, 4>{1, kSeatOfView[2], 0, 1}));
    EXPECT_EQ(sent[0].text, "阿明对Bob说: 快点吧");
    EXPECT_EQ(Input().text, "");

    // The buttons: the same button closes the window, the other switches the list.
    Click("imgword1");
    // Pressing the other button switches to List2 and keeps the window open; pressing imgword2
    // again closes it.
    Click("imgword2");
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.At("List2").visible);
    Click("imgword2");
    EXPECT_FALSE(window.visible);
}

TEST_F(Chat, PhraseFileWithAMissingSectionAndPaddedValues) {
    classIniFile file(c().gbk, (dir / "odd.ini").string());
    std::ofstream(file.INIFileName, std::ios::binary)
        << c().gbk.Encode("[Phrase1]\nnum = 2.6 \n1 =   快点吧  \n3=第三\n[Other]\nnum=4\n");
    // num 2.6 rounds to 3; the missing key 2 is an empty phrase.
    EXPECT_EQ(ReadPhraseList(file, 1), (std::vector<std::string>{"快点吧", "", "第三"}));
    // There is no [Phrase2] section, so the list is empty.
    EXPECT_TRUE(ReadPhraseList(file, 2).empty());
    // A huge count is capped at kMaxPhrases entries.
    std::ofstream(file.INIFileName, std::ios::binary) << "[Phrase1]\nnum=99999999\n";
    EXPECT_EQ(ReadPhraseList(file, 1).size(), static_cast<std::size_t>(kMaxPhrases));
    // A file that does not exist reads as no phrases.
    file.INIFileName = (dir / "missing.ini").string();
    EXPECT_TRUE(ReadPhraseList(file, 1).empty());
}

TEST_F(Chat, ChatWindowOpensFromTheStatusAreaAndClosesWithAltC) {
    SceneWindow& talk = c().scene.Floating("Talk");
    // Either status-area line opens the chat window.
    Click("Sysmsg", 1);
    EXPECT_TRUE(talk.visible);
    InputEvent key;
    key.kind = InputKind::KeyDown;
    key.window = "Talk";
    // Alt and then C, as two key-downs, close the window; clicking Label1 closes it as well.
    key.key = 0x01000023;  // Alt
    OnInput(c(), key);
    key.key = 'C';
    OnInput(c(), key);
    EXPECT_FALSE(talk.visible);
    Click("Sysmsg", 0);
    EXPECT_TRUE(talk.visible);
    Click("Label1", 0, "Talk");
    EXPECT_FALSE(talk.visible);
}

}  // namespace
}  // namespace tarvex
