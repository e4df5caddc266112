#pragma once
// The stacking layers of the table window, lowest first. Within a layer, elements set their own
// order (near wall stacks cover far ones, later discards cover earlier ones).
namespace tarvex::layers {

inline constexpr int kBackground = 0;
inline constexpr int kFurniture = 100;  // portraits, labels, compass
inline constexpr int kWall = 1000;      // wall stacks: + stacking order of the stack
inline constexpr int kHands = 2000;
inline constexpr int kMelds = 3000;
inline constexpr int kDiscards = 4000;
inline constexpr int kRaised = 5000;  // the latest discard, raised tiles
inline constexpr int kButtons = 6000;
inline constexpr int kStatus = 6500;
inline constexpr int kDialogs = 7000;

}  // namespace tarvex::layers
