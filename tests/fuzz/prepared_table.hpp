#pragma once
// Where fuzz inputs start: a client on fakes brought to a realistic point of a match by the
// frames our reference server really sent for one hand (tablesim, seed 7) and by the clicks of
// the player who answered them. The fuzzer's bytes then go on from there, so its mutations land
// in the handlers of a running hand, the settlement and the record writer instead of dying on a
// client that has not even logged in.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "net/frame.hpp"

namespace tarvex::fuzz {

enum class Stage : std::uint8_t {
    LoggedIn,  // started with a player's line, login accepted, nobody seated yet
    Seated,    // four players seated, the match started, Start pressed: waiting for the deal
    Dealt,     // we are the dealer: fourteen tiles dealt, the wild tile shown
    OurTurn,   // ... and offered our first discard
    Won,       // the hand played out with our clicks, up to the winner's claim
    Settling,  // the four hands revealed, the four scores and half the result items in
    Settled,   // every result item in: settled, the record written, the countdown running
    Count
};
inline constexpr int kStageCount = static_cast<int>(Stage::Count);

const char* StageName(Stage stage);

// A folder of this process for the files the client writes (the hand records); emptied before
// every input so that nothing one input wrote is read by the next.
class ScratchFolder {
  public:
    static ScratchFolder& OfProcess();
    const std::string& Path() const { return path_; }
    void Empty() const;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

  private:
    ScratchFolder();
    std::string path_;
};

// A fresh client on fakes: chat.ini and words.txt from the repository beside the program, the
// scratch folder (emptied) for what it writes.
struct FuzzHarness : testing::Harness {
    FuzzHarness();
};

// Brings a fresh harness to the stage. False (with the step that failed in `why`) when the
// client did not get there: the core changed under the script, which the fuzzer must not
// paper over. Every input prepares its own table (a few milliseconds): a Client cannot be
// copied, its GBK codec owns iconv handles.
bool Prepare(testing::Harness& h, Stage stage, std::string* why = nullptr);
// Prepares every stage once and aborts with the reason when one fails; for LLVMFuzzerInitialize.
void CheckEveryStage();

// The server's frames that follow the stage in the recorded hand (the player's clicks left
// out), at most maxFrames of them: what the seeds feed a prepared client.
std::vector<Frame> FramesAfter(Stage stage, std::size_t maxFrames);

// Bytes from the server in chunks of `chunk`, with three ticks after each, then ticks enough
// for every whole frame left in the ring.
void FeedStream(testing::Harness& h, std::span<const std::uint8_t> bytes, std::size_t chunk);

// The player presses and releases the left button on an element of the table, as the renderer
// reports it: down, up and the click.
void Press(testing::Harness& h, const char* element, int index);

}  // namespace tarvex::fuzz
