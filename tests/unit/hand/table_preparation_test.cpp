// Every path that gets the table ready for the next hand — the Start button, the restart
// countdown running out, the other three seats being ready — prepares it exactly once per hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hand/button_bar.hpp"
#include "hand/hand_reset.hpp"
#include "hand/restart_countdown.hpp"
#include "net/frame.hpp"
#include "result_support.hpp"

namespace tarvex {
namespace {

using testing::HandResultFrame;
using testing::SeatedHarness;

enum class Step { Start, CountdownRunsOut, OthersReady };

const char* Name(Step s) {
    switch (s) {
        case Step::Start:
            return "Start";
        case Step::CountdownRunsOut:
            return "countdown";
        case Step::OthersReady:
            return "others ready";
    }
    return "?";
}

// A preparation hides the hand's tile images; a visible one shows none happened since.
constexpr std::size_t kMarkerImage = 100;

constexpr std::array<const char*, 4> kNames{"me", "left", "across", "right"};

struct Table {
    SeatedHarness h;
    int preparations = 0;

    Table() {
        // Named and labelled seats, one hand already played: the others' ready frames count.
        for (int v = 0; v < 4; ++v) {
            h.c().table.Players[static_cast<std::size_t>(v)].Name =
                kNames[static_cast<std::size_t>(v)];
            h.c().scene.table.At("Nid", static_cast<std::size_t>(v)).text =
                kNames[static_cast<std::size_t>(v)];
        }
        h.c().hand.handStartedThisMatch = true;
    }

    Element& Marker() { return h.c().scene.table.At("MJ_Image", kMarkerImage); }

    void EndHand() {
        for (int v = 0; v < 4; ++v) h.Deliver(HandResultFrame(v, 0, 0));
        Marker().visible = true;
    }

    void Run(Step step) {
        Client& c = h.c();
        switch (step) {
            case Step::Start: {
                InputEvent click;
                click.kind = InputKind::Click;
                click.element = "AnNiu";
                click.index = button::kStart;
                OnInput(c, click);
                h.Ticks(2);
                break;
            }
            case Step::CountdownRunsOut:
                h.Ticks(20 * 17);
                break;
            case Step::OthersReady:
                // The robots' ready frames, which come a moment after the result: the third
                // prepares the table, but our own ready frame is still ours to send.
                for (int v = 1; v < 4; ++v) {
                    Frame ready =
                        testing::ServerFrame(cmd::kReady, testing::SeatBitOfView(v), {0, 0, 0, 1});
                    const std::string name = kNames[static_cast<std::size_t>(v)];
                    std::copy(name.begin(), name.end(), ready.begin() + kPayloadOffset);
                    h.Deliver(ready);
                }
                break;
        }
        if (!Marker().visible) {
            ++preparations;
            Marker().visible = true;
        }
    }
};

TEST(TablePreparation, EveryPathPreparesTheTableExactlyOnce) {
    const std::vector<std::vector<Step>> sequences = {
        {Step::Start},
        {Step::CountdownRunsOut},
        {Step::Start, Step::Start},
        {Step::Start, Step::CountdownRunsOut},
        {Step::CountdownRunsOut, Step::Start},
        {Step::OthersReady, Step::Start},
        {Step::OthersReady, Step::CountdownRunsOut},
        {Step::OthersReady, Step::CountdownRunsOut, Step::Start},
        {Step::OthersReady, Step::OthersReady, Step::Start, Step::Start},
        {Step::Start, Step::OthersReady, Step::CountdownRunsOut},
    };
    for (const std::vector<Step>& sequence : sequences) {
        std::string label;
        for (Step s : sequence) label += std::string(Name(s)) + "; ";
        Table t;
        // Two hands in a row: the second result clears the mark, so the next hand is prepared
        // again, once.
        for (int hand = 1; hand <= 2; ++hand) {
            t.EndHand();
            EXPECT_EQ(t.h.c().hand.TableResetDone, kClear) << label;
            t.preparations = 0;
            for (Step s : sequence) t.Run(s);
            t.Run(Step::CountdownRunsOut);  // whatever is still running runs out
            EXPECT_EQ(t.preparations, 1) << label << "hand " << hand;
            EXPECT_EQ(t.h.c().hand.TableResetDone, kSet) << label;
            EXPECT_EQ(t.h.ReadyFramesSent(), hand) << label << "one ready frame per hand";
        }
    }
}

// The robots are ready a tenth of a second after the result; the player's Start must still send
// the ready frame at once, not leave the table waiting out the countdown.
TEST(TablePreparation, StartSendsOurReadyAtOnceWhenTheOthersWereReadyFirst) {
    Table t;
    for (int hand = 1; hand <= 2; ++hand) {
        t.EndHand();
        t.Run(Step::OthersReady);
        ASSERT_EQ(t.h.c().hand.TableResetDone, kSet);
        ASSERT_EQ(t.h.ReadyFramesSent(), hand - 1);
        t.Run(Step::Start);
        EXPECT_EQ(t.h.ReadyFramesSent(), hand) << "hand " << hand << ": Start sent nothing";
        EXPECT_TRUE(t.h.c().scene.table.At("OK", 0).visible);
        t.Run(Step::Start);
        t.Run(Step::CountdownRunsOut);
        EXPECT_EQ(t.h.ReadyFramesSent(), hand) << "hand " << hand << ": a second ready frame";
    }
}

// A server may deal the next hand right after the result, before our ready frame. The deal then
// finds the table unprepared: it prepares it itself, once (the last hand's records would
// otherwise overflow at the deal), and ends the countdown, whose ready frame would come in the
// middle of the dealt hand. Start stays locked until the hand's own result.
TEST(TablePreparation, ADealBeforeOurReadyPreparesTheTableOnceAndOwesNoReady) {
    Table t;
    Client& c = t.h.c();
    for (int hand = 1; hand <= 2; ++hand) {
        t.EndHand();
        ASSERT_EQ(c.hand.TableResetDone, kClear);
        // What the last hand left in the records.
        c.table.Players[1].HandCount = 13;
        c.table.Players[1].HandStart = 7;
        t.h.Deliver(testing::ServerFrame(cmd::kNewHand, testing::SeatBitOfView(0), {1, 2, 3, 4}));
        EXPECT_EQ(c.hand.TableResetDone, kSet) << "hand " << hand << ": the deal prepared nothing";
        EXPECT_EQ(c.hand.HandInProgress, kSet);
        EXPECT_EQ(c.hand.HandNumber, hand);
        for (const PlayerRecord& r : c.table.Players) {
            EXPECT_EQ(r.HandCount, 0);
            EXPECT_EQ(r.HandStart, 4);
        }
        EXPECT_EQ(c.table.Players[0].IsDealer, kSet) << "the dealer is marked after the reset";
        // The wall now shows the marker's image; nothing may prepare the table again.
        ASSERT_TRUE(t.Marker().visible);
        t.Run(Step::CountdownRunsOut);
        t.Run(Step::Start);
        EXPECT_EQ(t.preparations, 0) << "hand " << hand << ": prepared again during the hand";
        EXPECT_EQ(t.h.ReadyFramesSent(), 0) << "hand " << hand << ": a ready frame in a dealt hand";
        t.Marker().visible = true;
    }
}

}  // namespace
}  // namespace tarvex
