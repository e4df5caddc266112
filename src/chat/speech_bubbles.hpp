#pragma once
// The speech bubbles of the quick phrases: one shaped window per view ("speak" + view, captioned
// "speakbox"), placed beside the speaker, fading in, holding and fading out on the bubble timer.
#include <string>

namespace tarvex {

struct Client;

inline constexpr int kBubbleFadeIntervalMs = 16;

// The window name of view's bubble.
std::string BubbleWindowName(int view);
// Shows the phrase in view's bubble and starts its fade from transparent.
void ShowBubble(Client& client, int view, const std::string& phrase);
// One step of every fading bubble; the timer stops once none is left.
void BubbleFadeStep(Client& client);
// Stops the fades and hides every bubble (leaving the table, minimising or restoring the window).
void CloseSpeechBubbles(Client& client);

}  // namespace tarvex
