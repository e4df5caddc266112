#pragma once
// Pictures of the window design (not numbered resources) that the core switches on an element.
// They are numbered above the resource range so that the renderer can tell them apart.
namespace tarvex::design {

inline constexpr int kWildPlaquePicture = 901;     // the blank wild-tile plaque
inline constexpr int kWildPlaqueAltPicture = 902;  // the plaque of a flagged wild announcement

}  // namespace tarvex::design
