#pragma once
// A strict JSON reader for tests: reads what the client writes (the state snapshot) into values
// a test can walk, and refuses what a careless writer might produce — a key repeated in one
// object, trailing text, a bad escape.
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvex::testing {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;

    bool IsObject() const { return std::holds_alternative<JsonObject>(value); }
    const JsonObject& Object() const { return std::get<JsonObject>(value); }
    const JsonArray& Array() const { return std::get<JsonArray>(value); }
    const std::string& String() const { return std::get<std::string>(value); }
    double Number() const { return std::get<double>(value); }
    bool Bool() const { return std::get<bool>(value); }
    // The member of an object; throws when it is absent, so a missing key fails the test.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue& operator[](std::size_t index) const { return Array().at(index); }
    bool Has(std::string_view key) const { return IsObject() && Object().contains(key); }
};

// Throws std::runtime_error naming the offset and what was wrong.
JsonValue ParseJson(std::string_view text);

}  // namespace tarvex::testing
