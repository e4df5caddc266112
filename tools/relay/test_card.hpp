#pragma once
// The robot cameras' picture: a small moving test card that names the camera, drawn and encoded
// as a JPEG with Qt (a QGuiApplication must exist; the offscreen platform will do).
#include <cstdint>
#include <string>

#include "wire.hpp"

namespace relay {

inline constexpr int kTestCardWidth = 160;
inline constexpr int kTestCardHeight = 120;

// Frame n of the camera named name: colour bars, the name, a ball that crosses the picture and
// the frame number, so a viewer sees at once that the picture is live.
Bytes PaintTestCard(const std::string& name, std::uint32_t n);

}  // namespace relay
