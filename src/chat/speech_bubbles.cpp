/*
 * Shows a phrase in a shaped, always-on-top bubble window for each of views 0 to 3, placed against
 * the table by twip offsets scaled to the current layout. One shared timer fades each bubble in,
 * holds it, then fades it out. ShowBubble creates the window the first time, places it, resets
 * that view's SpeechBubble and starts the timer if it is not running. BubbleFadeStep advances
 * every fading bubble on each tick and stops the timer when none remain. Hide clears a bubble's
 * state and blanks its window, both when a fade ends and for CloseSpeechBubbles.
 */
#include "chat/speech_bubbles.hpp"

#include <array>

#include "core/client.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// Design twips are divided by 15 to get pixels: a left of 1500 is 100 px before scaling.
constexpr double kTwipsPerPixel = 15;
constexpr double kBubbleWidth = 190;  // the bubble pictures' own size
constexpr double kBubbleHeight = 84;
constexpr int kTargetOpacity = 210;
constexpr int kFadeInStep = 8;
constexpr int kFadeOutStep = 4;
// Measured in fade-in steps, not milliseconds. At 8 per tick, the counter passes 210 at tick 27
// and passes 2210 at tick 277. The fade-out then takes 53 ticks of 4 (210 - 212 < 1), so about 329
// ticks in all, about 5.3 s at the nominal 16 ms.
constexpr int kHold = 2000;

struct BubblePlace {
    // left and top place the bubble from the table's origin; textLeft and textTop place the text
    // inside the bubble.
    double left, top, textLeft, textTop;  // twips of the 1024 × 768 design
};
constexpr std::array<BubblePlace, 4> kPlaces{{
    {1500, 8550, 260, 180},
    {1050, 3000, 570, 350},
    {6150, 1050, 450, 620},
    {11400, 3000, 270, 470},
}};

bool ValidView(int view) {
    return view >= 0 && view < static_cast<int>(kPlaces.size());
}

SceneWindow& BubbleWindow(Client& client, int view) {
    const std::string name = BubbleWindowName(view);
    // The lookup happens before Floating, so the one-time set-up below runs only for a window not
    // yet made.
    const bool fresh = client.scene.FindFloating(name) == nullptr;
    SceneWindow& w = client.scene.Floating(name);
    if (fresh) {
        w.title = std::string(names::kSpeakBox);
        w.onTop = true;
        w.shapePicture = "bubble_" + std::to_string(view);
        w.opacity = 0;
        Element& text = w.AddFamily(names::kPhrase, 1, 1).items.at(0);
        text.fontSize = 10;
        text.colour = 0x202020;
        text.visible = true;
    }
    return w;
}

void Place(Client& client, SceneWindow& w, int view) {
    const LayoutState& l = client.layout;
    const BubblePlace& p = kPlaces.at(static_cast<std::size_t>(view));
    const SceneWindow& table = client.scene.table;
    w.width = kBubbleWidth * l.HorizontalScale;
    w.height = kBubbleHeight * l.VerticalScale;
    // At scale 1, view 0 sits 100 px right and 570 px down from the table's origin, with its text
    // 17.3 px by 12 px inside.
    w.left = table.left + l.tableLeft + p.left / kTwipsPerPixel * l.HorizontalScale;
    w.top = table.top + l.tableTop + p.top / kTwipsPerPixel * l.VerticalScale;
    Element& text = w.At(names::kPhrase);
    text.left = p.textLeft / kTwipsPerPixel * l.HorizontalScale;
    text.top = p.textTop / kTwipsPerPixel * l.VerticalScale;
    // The text runs to 8 scaled pixels short of the bubble's right edge.
    text.width = w.width - text.left - 8 * l.HorizontalScale;
    text.height = 22 * l.VerticalScale;
}

void Hide(Client& client, int view) {
    // A default SpeechBubble is not fading, so BubbleFadeStep skips this view afterwards.
    client.chat.bubbles.at(static_cast<std::size_t>(view)) = SpeechBubble{};
    // A view never shown has no window; only its state is reset.
    if (SceneWindow* w = client.scene.FindFloating(BubbleWindowName(view))) {
        w->visible = false;
        w->opacity = 0;
        w->At(names::kPhrase).text.clear();
    }
}

}  // namespace

std::string BubbleWindowName(int view) {
    return std::string(names::kSpeakPrefix) + std::to_string(view);
}

void ShowBubble(Client& client, int view, const std::string& phrase) {
    if (!ValidView(view)) return;
    SceneWindow& w = BubbleWindow(client, view);
    Place(client, w, view);
    w.At(names::kPhrase).text = phrase;
    SpeechBubble& bubble = client.chat.bubbles.at(static_cast<std::size_t>(view));
    bubble.fading = true;
    // Showing a phrase in a bubble already up restarts its fade from transparent.
    bubble.counter = 0;
    bubble.target = kTargetOpacity;
    w.opacity = 0;
    w.visible = true;
    w.raiseRequested = true;
    // One timer serves all four bubbles, so it is started only when none is running.
    if (!client.ports.timers->IsActive(TimerId::BubbleFade))
        client.ports.timers->Start(TimerId::BubbleFade, kBubbleFadeIntervalMs);
}

void BubbleFadeStep(Client& client) {
    bool anyFading = false;
    for (int view = 0; view < static_cast<int>(kPlaces.size()); ++view) {
        SpeechBubble& bubble = client.chat.bubbles.at(static_cast<std::size_t>(view));
        SceneWindow* w = client.scene.FindFloating(BubbleWindowName(view));
        // A bubble without a window is not advanced and does not count as fading.
        if (!bubble.fading || w == nullptr) continue;
        bubble.counter += kFadeInStep;
        // During the hold the opacity stays at the last fade-in value, 208, because the counter
        // never lands exactly on 210.
        if (bubble.counter < kTargetOpacity) w->opacity = bubble.counter;
        if (bubble.counter > kTargetOpacity + kHold) {
            bubble.target -= kFadeOutStep;
            w->opacity = std::max(0, bubble.target);
            // A hidden bubble does not set anyFading, so the tick that ends the last fade also
            // stops the timer.
            if (bubble.target <= 1) {
                Hide(client, view);
                continue;
            }
        }
        anyFading = true;
    }
    if (!anyFading) client.ports.timers->Stop(TimerId::BubbleFade);
}

void CloseSpeechBubbles(Client& client) {
    // The timer stops first, so no step runs on bubbles that are being hidden.
    client.ports.timers->Stop(TimerId::BubbleFade);
    for (int view = 0; view < static_cast<int>(kPlaces.size()); ++view) Hide(client, view);
}

}  // namespace tarvex
