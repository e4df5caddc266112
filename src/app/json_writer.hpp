#pragma once
// A small streaming JSON writer for the state snapshot. A debug build refuses a key written twice
// in one object (a reader would keep only one of them).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& Value(std::string_view text);
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(const std::string& text) { return Value(std::string_view(text)); }
    JsonWriter& Value(bool value);
    JsonWriter& Value(std::int64_t value);
    JsonWriter& Value(int value) { return Value(static_cast<std::int64_t>(value)); }
    JsonWriter& Value(std::uint64_t value) { return Value(static_cast<std::int64_t>(value)); }
    JsonWriter& Value(double value);
    template <typename T>
    JsonWriter& Field(std::string_view key, const T& value) {
        Key(key);
        return Value(value);
    }
    const std::string& Text() const { return out_; }

  private:
    void Separate();
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written yet
    bool afterKey_ = false;
#ifndef NDEBUG
    std::vector<std::vector<std::string>> keys_;  // per open container: the keys written so far
#endif
};

}  // namespace tarvex
