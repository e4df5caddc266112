// Every path that gets the table ready for the next hand — the Start button, the restart
// countdown running out, the other three seats being ready — prepares it exactly once per hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hand/button_bar.hpp"
#include "hand/hand_reset.hpp"
#include "hand/restart_countdown.hpp"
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

struct Table {
    SeatedHarness h;
    int preparations = 0;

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
                // What the other seats' third ready mark does: the table is prepared, but the
                // local player is not made ready, so Start stays pressable.
                if (!c.hand.TableResetDone) PrepareNextHand(c, false);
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

}  // namespace
}  // namespace tarvex
