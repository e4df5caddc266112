#pragma once
// Table elements the hand lifecycle writes to (money and level labels, the countdown, the Start
// button). The layout places them; until it has, they are created here on first use so that a
// result never fails for want of a label. Creating a family may move the others, so a caller
// never keeps the returned reference across another call.
#include <cstddef>
#include <string_view>

#include "ui/scene.hpp"

namespace tarvex {

inline Element& TableElement(SceneWindow& table, std::string_view name, std::size_t index = 0) {
    if (ElementFamily* family = table.FindFamily(name);
        family != nullptr && index < family->items.size()) {
        return family->items[index];
    }
    return table.AddFamily(name, index + 1).items.at(index);
}

}  // namespace tarvex
