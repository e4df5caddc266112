#pragma once
// Where the table's sounds go: the numbered effects and the clips spoken in a seat's voice. The
// core decides when to play what; the output finds the files and plays them.
#include <string>

namespace tarvex {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Effect 1..6 (1 the background tune, 2 discard, 3 draw, 4 shuffle, 5 dice, 6 warning).
    virtual void PlayEffect(int number) = 0;
    // A clip in the voice of the seat at `view`; clip is the file name's ending ("02.wav").
    virtual void PlayVoice(int view, const std::string& clip) = 0;
};

}  // namespace tarvex
