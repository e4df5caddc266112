/*
 * Parses JSON text into JsonValue trees through a recursive-descent Reader that moves one offset
 * along a string_view. Document reads one value and then requires that nothing but whitespace
 * remains. Value looks at the first significant character and hands off to the object, array,
 * string, literal or number reader, and the container readers call back into Value for each
 * member. Every error goes through Fail, which throws std::runtime_error with the current offset.
 * ParseJson builds a temporary Reader for one call, so the viewed text only has to outlive that
 * call.
 */
#include "json_reader.hpp"

#include <cstdlib>

namespace tarvex::testing {
namespace {

class Reader {
  public:
    // Only a view of the text is kept, not a copy; the caller's string must stay alive while
    // parsing.
    explicit Reader(std::string_view text) : text_(text) {}

    // Space runs before the end check, so trailing whitespace passes but any other leftover fails;
    // for example "1 2" stops at offset 2.
    JsonValue Document() {
        JsonValue v = Value();
        Space();
        if (at_ != text_.size()) Fail("text after the value");
        return v;
    }

  private:
    // at_ is where the failure was noticed; after a character has already been consumed, it can be
    // one past the offending byte.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON at offset " + std::to_string(at_) + ": " + what);
    }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // Skips whitespace and returns the next significant character without consuming it; running
    // out of text fails here, which is how a truncated "[1," is refused.
    char Peek() {
        Space();
        if (at_ >= text_.size()) Fail("unexpected end");
        return text_[at_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++at_;
    }
    // Does not skip whitespace, because Value has already peeked, so at_ is on the first
    // significant character; substr clamps at the end, so a short tail simply fails to match.
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // The literals are tried before NumberValue, which takes everything else and fails with
    // "expected a value" when no number character follows, as on 'x'.
    JsonValue Value() {
        const char c = Peek();
        if (c == '{') return JsonValue{ObjectValue()};
        if (c == '[') return JsonValue{ArrayValue()};
        if (c == '"') return JsonValue{StringValue()};
        if (Word("true")) return JsonValue{true};
        if (Word("false")) return JsonValue{false};
        if (Word("null")) return JsonValue{nullptr};
        return JsonValue{NumberValue()};
    }

    // The empty object needs its own check, or "{}" would demand a key; a trailing comma as in
    // {"a":1,} fails at "expected a key".
    JsonObject ObjectValue() {
        Expect('{');
        JsonObject object;
        if (Peek() == '}') {
            ++at_;
            return object;
        }
        while (true) {
            if (Peek() != '"') Fail("expected a key");
            std::string key = StringValue();
            Expect(':');
            // Checked before the value is parsed; without it, emplace would silently keep the
            // first value of the repeated key.
            if (object.contains(key)) Fail("key \"" + key + "\" repeated in one object");
            object.emplace(std::move(key), Value());
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            Expect('}');
            return object;
        }
    }

    // Same shape as ObjectValue; "[1,]" fails because Value meets ']' and NumberValue finds no
    // number there.
    JsonArray ArrayValue() {
        Expect('[');
        JsonArray array;
        if (Peek() == ']') {
            ++at_;
            return array;
        }
        while (true) {
            array.push_back(Value());
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            Expect(']');
            return array;
        }
    }

    // Bytes other than quote and backslash are copied as they are, so UTF-8 text passes through;
    // only raw bytes below 0x20 are refused.
    std::string StringValue() {
        Expect('"');
        std::string out;
        while (true) {
            if (at_ >= text_.size()) Fail("unterminated string");
            const char c = text_[at_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (at_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u':
                    AppendCodePoint(out);
                    break;
                default:
                    Fail(std::string("bad escape \\") + e);
            }
        }
    }

    // strtoul must consume all four hex digits, so "12G4" fails; a code point such as 0xE9 is
    // written as the two bytes 0xC3 0xA9.
    void AppendCodePoint(std::string& out) {
        if (at_ + 4 > text_.size()) Fail("short \\u escape");
        const std::string hex(text_.substr(at_, 4));
        char* end = nullptr;
        const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
        if (end != hex.c_str() + 4) Fail("bad \\u escape");
        at_ += 4;
        // The writer escapes control characters only; those are one byte in UTF-8.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // Collects the run of characters that may appear in a number and lets strtod judge it; the
    // whole run must be consumed, so "1.2.3" fails as a bad number.
    double NumberValue() {
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
            ++at_;
        if (at_ == start) Fail("expected a value");
        const std::string number(text_.substr(start, at_ - start));
        char* end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        if (end != number.c_str() + number.size()) Fail("bad number " + number);
        return v;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Object() throws std::bad_variant_access on a non-object; a missing key throws std::out_of_range
// naming the key.
const JsonValue& JsonValue::operator[](std::string_view key) const {
    const JsonObject& object = Object();
    const auto it = object.find(key);
    if (it == object.end()) throw std::out_of_range("no key \"" + std::string(key) + "\"");
    return it->second;
}

// On success the whole text has been consumed; any problem surfaces as an exception.
JsonValue ParseJson(std::string_view text) {
    return Reader(text).Document();
}

}  // namespace tarvex::testing
