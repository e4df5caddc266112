/*
 * Turns fuzzer bytes into input events that match the client's scene as it currently stands, and
 * turns event specs back into the same bytes for seeds. NextEvent reads eight bytes and picks one
 * of the shown windows. For pointer kinds it then picks either the element under a point, found by
 * TopmostAt, or one shown element by its position in a list. Key, text, list and move kinds read
 * the remaining bytes in their own way. EncodeEvent looks up the same ordered lists that
 * ShownWindows and ShownElements build, so a spec decodes back to its target only while both sides
 * see the same scene.
 */
#include "input_events.hpp"

#include <algorithm>
#include <array>

#include "app/input_router.hpp"
#include "chat/chat_line.hpp"
#include "core/client.hpp"
#include "hand/table_input.hpp"
#include "net/gbk_codec.hpp"
#include "ui/hit_test.hpp"

namespace tarvex::fuzz {
namespace {

// The cast in NextEvent gives a valid InputKind only if every value from 0 through WindowMoved is
// an enumerator and WindowMoved is the last one.
constexpr int kKindCount = static_cast<int>(InputKind::WindowMoved) + 1;
// Bit 7 of byte [2] is the by-hit flag; the low seven bits that remain select the target.
constexpr std::uint8_t kByHit = 0x80;
// Byte [7] values from 0 to 199 give sub-second waits, and values from 200 to 255 give whole
// seconds.
constexpr std::uint8_t kFirstSecondsByte = 200;
constexpr std::size_t kMaxTextCharacters = 200;  // the line edits' own limit

// The keys the core looks at, a few it does not, and the Windows codes some paths still take.
constexpr std::array<int, 24> kKeys{kKeyEscape,
                                    kKeyReturn,
                                    kKeyEnter,
                                    kKeyBackspace,
                                    kKeyF1,
                                    kKeyAlt,
                                    kKeyC,
                                    13,
                                    27,
                                    112,
                                    18,
                                    0x01000007 /* Delete */,
                                    0x01000012 /* Left */,
                                    0x01000014 /* Right */,
                                    0x01000013 /* Up */,
                                    0x01000015 /* Down */,
                                    0x01000001 /* Tab */,
                                    0x20 /* Space */,
                                    'A',
                                    'Z',
                                    '0',
                                    0x01000031 /* F2 */,
                                    0x0100003b /* F12 */,
                                    0x01000021 /* Control */};

// Pointer kinds are the ones that take a location and an element. Every other kind reads bytes [2]
// to [5] as a key, a text field, a list or a move instead.
bool IsPointer(InputKind kind) {
    switch (kind) {
        case InputKind::Click:
        case InputKind::DoubleClick:
        case InputKind::RightClick:
        case InputKind::MouseDown:
        case InputKind::MouseUp:
        case InputKind::MouseMove:
            return true;
        default:
            return false;
    }
}

// The windows a player can reach: the table and every floating window shown.
std::vector<const SceneWindow*> ShownWindows(const Client& c) {
    // The table is always entry 0, shown or not, so the modulo in NextEvent never divides by zero.
    // The floating windows follow in scene order, which is the order EncodeEvent searches.
    std::vector<const SceneWindow*> out{&c.scene.table};
    for (const SceneWindow& w : c.scene.floating) {
        if (w.visible) out.push_back(&w);
    }
    return out;
}

// Holds one shown element as its family and its item index within that family.
struct Target {
    const ElementFamily* family = nullptr;
    int index = 0;
};

// Shown elements of the window that satisfy the test, in the scene's order.
template <typename Test>
std::vector<Target> ShownElements(const SceneWindow& w, Test test) {
    std::vector<Target> out;
    // Elements are listed family by family and then item by item. A given index therefore names
    // the same element in NextEvent and EncodeEvent only if the scene has not changed in between.
    for (const ElementFamily& f : w.Families()) {
        for (std::size_t i = 0; i < f.items.size(); ++i) {
            if (f.items[i].visible && test(f.items[i])) out.push_back({&f, static_cast<int>(i)});
        }
    }
    return out;
}

// Scales a byte onto a length so that 0 maps to the start and 255 maps to the full length. For
// example, 128 across 100 pixels gives about 50.2.
double Across(std::uint8_t b, double length) {
    return length * b / 255.0;
}

// Valid UTF-8 from bytes: one below 0x80 is itself (NUL a space), one above takes the next
// byte with it for a character up to U+807F, which holds the common Chinese ones.
std::string TextOf(std::span<const std::uint8_t> bytes) {
    std::string text;
    std::size_t characters = 0;
    // A two-byte pair counts as one character. Because the encoded range stops at U+807F, below
    // the surrogate block, every value AppendUtf8 receives is a real code point.
    for (std::size_t i = 0; i < bytes.size() && characters < kMaxTextCharacters;
         ++i, ++characters) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            text.push_back(b == 0 ? ' ' : static_cast<char>(b));
        } else if (i + 1 < bytes.size()) {
            // For example, the bytes 0xEA 0xE6 give 0x6A << 8 | 0xE6 = 0x6AE6, plus 0x80 gives
            // U+6B66. A high byte in the last position has no partner, so it is dropped.
            AppendUtf8(0x80 + ((static_cast<char32_t>(b & 0x7F) << 8) | bytes[i + 1]), text);
            ++i;
        }
    }
    return text;
}

}  // namespace

// Always consumes eight bytes, plus the text bytes for a text change. A result with an empty event
// still carries its wait, so the caller can keep time even when nothing is reported.
std::optional<DecodedEvent> NextEvent(const Client& c, std::span<const std::uint8_t> bytes,
                                      std::size_t& at) {
    // Fewer than eight bytes left means the input is finished. Any partial tail is never decoded.
    if (at + kEventBytes > bytes.size()) return std::nullopt;
    const std::span<const std::uint8_t> b = bytes.subspan(at, kEventBytes);
    at += kEventBytes;

    DecodedEvent out;
    // For example, 45 gives 0.05 × (45 % 20) = 0.25 s, and 255 gives 255 − 199 = 56 s.
    out.waitSeconds =
        b[7] < kFirstSecondsByte ? 0.05 * (b[7] % 20) : static_cast<double>(b[7] - 199);

    const auto windows = ShownWindows(c);
    const SceneWindow& w = *windows[b[1] % windows.size()];
    const bool table = &w == &c.scene.table;
    // Coordinates on the table are reported relative to the table's layout origin. Floating
    // windows use their own pixels, so they get no offset.
    const double shiftX = table ? c.layout.tableLeft : 0;
    const double shiftY = table ? c.layout.tableTop : 0;

    InputEvent e;
    // Values past the last kind wrap around. For example, a value of kKindCount decodes as kind 0.
    e.kind = static_cast<InputKind>(b[0] % kKindCount);
    e.window = w.Name();
    // The two low bits index the table, so 0 means no button. Bits 2 to 4 become the modifier
    // mask, giving a value from 0 to 7.
    e.button = std::array<int, 4>{0, kLeftButton, kRightButton, kMiddleButton}[b[6] & 3];
    e.modifiers = (b[6] >> 2) & 7;

    if (IsPointer(e.kind)) {
        if (b[2] & kByHit) {
            // Where the pointer is, in window pixels; the hit test names what lies there.
            const double x = Across(b[4], w.width);
            const double y = Across(b[5], w.height);
            const ElementHit hit = TopmostAt(w, x, y, shiftX, shiftY);
            bool frame = false;
            if (hit.family != nullptr) {
                e.element = *hit.family;
                e.index = hit.index;
                frame = w.At(e.element, static_cast<std::size_t>(e.index)).inWindowFrame;
            }
            // Elements in the window frame keep window pixels. Everything else is shifted into
            // table coordinates, matching what the renderer reports.
            e.x = x - (frame ? 0 : shiftX);
            e.y = y - (frame ? 0 : shiftY);
        } else {
            const auto shown = ShownElements(w, [](const Element&) { return true; });
            if (!shown.empty()) {
                // Bytes [2] and [3] form a 15-bit number. For example, 0x01 and 0x05 give 261, and
                // with 100 shown elements that is element 61.
                const Target t = shown[((b[2] & 0x7F) * 256u + b[3]) % shown.size()];
                const Element& el = t.family->items[static_cast<std::size_t>(t.index)];
                e.element = t.family->name;
                e.index = t.index;
                e.x = el.left + Across(b[4], el.width);
                e.y = el.top + Across(b[5], el.height);
            } else {
                // A window with no shown elements still gets the event, addressed to the window
                // itself.
                e.x = Across(b[4], w.width) - shiftX;
                e.y = Across(b[5], w.height) - shiftY;
            }
        }
        out.event = e;
        return out;
    }

    // Only shown, editable elements count as text fields. Both key and text events index this list
    // with the low seven bits of byte [2].
    const auto fields = ShownElements(w, [](const Element& el) { return el.editable; });
    switch (e.kind) {
        case InputKind::KeyDown:
        case InputKind::KeyUp:
            // For example, a byte of 30 gives 30 % 24 = 6, the seventh key in kKeys.
            e.key = kKeys[b[3] % kKeys.size()];
            // A key typed into a text field comes with the field and the caret.
            if ((b[2] & kByHit) && !fields.empty()) {
                const Target t = fields[(b[2] & 0x7F) % fields.size()];
                e.element = t.family->name;
                e.index = t.index;
                const std::string& text = t.family->items[static_cast<std::size_t>(t.index)].text;
                // The caret can sit anywhere from before the first character to after the last.
                // For example, with a three-character text and a byte of 10, 10 % 4 = 2.
                e.cursor = static_cast<int>(b[4] % (CountCharacters(text) + 1));
            }
            break;
        case InputKind::TextChanged: {
            // The text length is capped by the bytes that remain. The text is consumed before the
            // field check, so the next event starts at the right place even when there is no field
            // to type into.
            const std::size_t length = std::min<std::size_t>(b[3], bytes.size() - at);
            const std::string text = TextOf(bytes.subspan(at, length));
            at += length;
            if (fields.empty()) return out;  // nowhere to type
            const Target t = fields[(b[2] & 0x7F) % fields.size()];
            e.element = t.family->name;
            e.index = t.index;
            e.text = text;
            break;
        }
        case InputKind::ListScrolled: {
            const auto lists = ShownElements(w, [](const Element& el) { return el.isList; });
            // A window without a shown list reports nothing for this kind.
            if (lists.empty()) return out;
            const Target t = lists[(b[2] & 0x7F) % lists.size()];
            e.element = t.family->name;
            e.index = t.index;
            // The row is taken as the raw byte, from 0 to 255, and is not checked against the
            // list's length.
            e.row = b[3];
            break;
        }
        case InputKind::WindowMoved:
            // Moves go from 0 to 1020 pixels in steps of 4.
            e.x = b[4] * 4.0;
            e.y = b[5] * 4.0;
            break;
        default:
            break;
    }
    out.event = e;
    return out;
}

// Always returns eight bytes, plus the text bytes for a text change. The bytes are chosen so that
// NextEvent, run on the same scene, lands on the spec's window and element.
std::vector<std::uint8_t> EncodeEvent(const Client& c, const EventSpec& spec) {
    std::vector<std::uint8_t> out(kEventBytes, 0);
    out[0] = static_cast<std::uint8_t>(spec.kind);
    const auto windows = ShownWindows(c);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // If no window has the name, the byte stays 0 and the event goes to the table. If several
        // windows share the name, the last one wins.
        if (windows[i]->Name() == spec.window) out[1] = static_cast<std::uint8_t>(i);
    }
    const SceneWindow& w = *windows[out[1]];
    // An element that is not in the list encodes as index 0, the first entry.
    const auto indexAmong = [&](const std::vector<Target>& targets) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].family->name == spec.element && targets[i].index == spec.index) return i;
        }
        return std::size_t{0};
    };
    out[2] = spec.byHit ? kByHit : 0;
    out[4] = spec.x;
    out[5] = spec.y;
    // Left maps to 1, right to 2, any other non-zero button to 3, and no button to 0. The
    // modifiers fill the bits above these two.
    out[6] = static_cast<std::uint8_t>((spec.button == kLeftButton    ? 1
                                        : spec.button == kRightButton ? 2
                                        : spec.button                 ? 3
                                                                      : 0) |
                                       (spec.modifiers << 2));
    out[7] = spec.time;

    std::vector<std::uint8_t> text;
    if (IsPointer(spec.kind) && !spec.byHit) {
        const std::size_t i = indexAmong(ShownElements(w, [](const Element&) { return true; }));
        // This is the inverse of the 15-bit index in NextEvent. For example, 261 splits into 0x01
        // and 0x05.
        out[2] = static_cast<std::uint8_t>((i >> 8) & 0x7F);
        out[3] = static_cast<std::uint8_t>(i & 0xFF);
    } else if (spec.kind == InputKind::KeyDown || spec.kind == InputKind::KeyUp) {
        const auto key = std::find(kKeys.begin(), kKeys.end(), spec.index);
        // For key events, spec.index carries the key code. A code that is not in kKeys encodes as
        // 24, which decodes as 24 % 24 = 0, the first key.
        out[3] = static_cast<std::uint8_t>(key - kKeys.begin());
        if (!spec.element.empty()) {
            out[2] = static_cast<std::uint8_t>(
                kByHit | indexAmong(ShownElements(w, [](const Element& e) { return e.editable; })));
        }
    } else if (spec.kind == InputKind::TextChanged) {
        // The by-hit bit is left clear, because NextEvent picks the text field from the low seven
        // bits alone.
        out[2] = static_cast<std::uint8_t>(
            indexAmong(ShownElements(w, [](const Element& e) { return e.editable; })));
        std::size_t pos = 0;
        while (pos < spec.text.size()) {
            const char32_t cp = NextCodePoint(spec.text, pos);
            if (cp < 0x80) {
                text.push_back(static_cast<std::uint8_t>(cp));
            } else if (cp < 0x8080) {
                // This is the inverse of TextOf. For example, U+6B66 minus 0x80 is 0x6AE6, which
                // becomes 0xEA then 0xE6. Code points above U+807F cannot be encoded and become
                // '?'.
                text.push_back(static_cast<std::uint8_t>(0x80 | ((cp - 0x80) >> 8)));
                text.push_back(static_cast<std::uint8_t>((cp - 0x80) & 0xFF));
            } else {
                text.push_back('?');
            }
        }
        // Byte [3] holds the length, so the text is cut to 255 bytes. The decoder stops at 200
        // characters in any case.
        out[3] = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
        text.resize(out[3]);
    } else if (spec.kind == InputKind::ListScrolled) {
        out[2] = static_cast<std::uint8_t>(
            indexAmong(ShownElements(w, [](const Element& e) { return e.isList; })));
        out[3] = static_cast<std::uint8_t>(spec.index);
    }
    // The text follows the eight fixed bytes, which is where NextEvent reads it.
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

}  // namespace tarvex::fuzz
