#pragma once
// Input events as bytes, for the input target and its seeds. Each event is decoded against the
// scene as it stands, the way the renderer makes it: only windows that are shown, only elements
// that are shown, the element under the pointer found by the core's own hit test, text as
// valid UTF-8. Eight bytes an event, then the text of a text change:
//   [0] kind          InputKind, modulo their count
//   [1] window        0 the table, then the floating windows shown, in the scene's order
//   [2] target        low 7 bits: element family of the window (modulo), or which list or text
//                     field; bit 7 set: a pointer event hits whatever lies at x, y
//   [3] index         item of the family, key (from a list of the keys the core knows), list
//                     row, or the length of the text
//   [4] x  [5] y      where inside the element (or the window), 0..255 across it
//   [6] button        bits 0-1: none, left, right, middle; bits 2-4: shift, control, alt
//   [7] time          below 200: that many ticks of 50 ms modulo 20; else (value − 199) seconds
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/input_event.hpp"

namespace tarvex {
struct Client;
}

namespace tarvex::fuzz {

inline constexpr std::size_t kEventBytes = 8;

struct DecodedEvent {
    std::optional<InputEvent> event;  // nothing: the bytes named nothing the renderer could report
    double waitSeconds = 0;
};

// Decodes the event at `at` and moves `at` past it; nothing once the bytes are used up.
std::optional<DecodedEvent> NextEvent(const Client& client, std::span<const std::uint8_t> bytes,
                                      std::size_t& at);

// For the seeds: the bytes of an event, found against the client's scene as it stands.
struct EventSpec {
    InputKind kind = InputKind::Click;
    std::string window = "Table";
    std::string element;  // empty: the window itself (or, with `byHit`, whatever lies at x, y)
    int index = 0;        // item of the family; for keys the key code; for lists the row
    bool byHit = false;
    std::uint8_t x = 128;
    std::uint8_t y = 128;
    int button = kLeftButton;
    int modifiers = 0;
    std::string text;       // for a text change: bytes < 0x80 as they are
    std::uint8_t time = 2;  // as byte [7]
};
std::vector<std::uint8_t> EncodeEvent(const Client& client, const EventSpec& spec);

}  // namespace tarvex::fuzz
