/*
 * Appends JSON text to one string as the calls arrive, with no tree kept. A stack with one
 * first-element flag per open container decides where commas go, and afterKey_ stops the value
 * that follows a Key from getting one. Debug builds also keep a key list per container to refuse
 * duplicates. Callers must balance the Begin and End calls and follow each Key with exactly one
 * value.
 */
#include "app/json_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace tarvex {

void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        // In {"a":1,"b":2} the first key finds its flag true and writes no comma; the second finds
        // it false and writes one.
        if (!first_.back()) out_.push_back(',');
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
#ifndef NDEBUG
    keys_.emplace_back();
#endif
    Separate();
    out_.push_back('{');
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
#ifndef NDEBUG
    keys_.pop_back();
#endif
    out_.push_back('}');
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
#ifndef NDEBUG
    // Arrays push an empty key list too, so the End calls can pop alike; values in an array never
    // add to it.
    keys_.emplace_back();
#endif
    Separate();
    out_.push_back('[');
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
#ifndef NDEBUG
    keys_.pop_back();
#endif
    out_.push_back(']');
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
#ifndef NDEBUG
    if (!keys_.empty()) {
        std::vector<std::string>& seen = keys_.back();
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            throw std::logic_error("JSON key written twice: " + std::string(key));
        seen.emplace_back(key);
    }
#endif
    // Writing the key through Value places any comma before it and escapes it like any string.
    Value(key);
    out_.push_back(':');
    // The Separate call of the next value then clears this flag instead of writing a comma after
    // the colon.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
    Separate();
    out_.push_back('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                    out_ += escaped;
                } else {
                    out_.push_back(c);
                }
        }
    }
    out_.push_back('"');
    return *this;
}

JsonWriter& JsonWriter::Value(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(std::int64_t value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Value(double value) {
    Separate();
    // JSON has no infinity or NaN, so these are written as 0.
    if (!std::isfinite(value)) {
        out_ += "0";
        return *this;
    }
    char buffer[32];
    // Ten significant digits are kept: one third appears as 0.3333333333.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    out_ += buffer;
    return *this;
}

}  // namespace tarvex
