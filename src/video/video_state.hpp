#pragma once
// The peer video session's state for the whole run: the relay login, the camera, the last frame
// of each view and the per-channel and per-view counters.
#include <array>
#include <cstdint>

#include "model/flags.hpp"
#include "platform/ports/video_component.hpp"

namespace tarvex {

inline constexpr int kVideoChannels = 3;  // the client never uses more

struct VideoState {
    Flag16 VideoLoggedIn = kClear;
    Flag16 LocalVideoAvailable = kClear;
    // [0] the local camera, [1..3] the remote views.
    std::array<VideoFrame, 4> LastFrame{};
    // Indexed by channel 1..3 ([0] unused): frames counted for the send rate limit.
    std::array<std::int16_t, 4> SendCounter{};
    // Indexed by view 1..3 ([0] unused).
    std::array<Flag16, 4> VideoShownOnce{};
    std::array<Flag16, 4> VideoBlocked{};
    std::int16_t ZoomedView = 0;
    std::array<Flag16, 16> ToolHover{};  // per tool icon: it shows its hover picture
    // Per zoom window (0 the local camera): made since it was last closed, its frame-picture
    // offset (3 in the reduced layout), and its buttons' width and height in twips.
    std::array<bool, 4> zoomLoaded{};
    std::array<int, 4> zoomFrameSet{};
    std::array<std::array<double, 2>, 4> zoomButtonTwips{};
    // For whoever watches the client: frames the camera delivered, frames drawn by view.
    std::uint64_t FramesCaptured = 0;
    std::array<std::uint64_t, 4> FramesDrawn{};
};

}  // namespace tarvex
