/*
 * Gives the wind name for a seat bit.
 */
#include "model/tile.hpp"

namespace tarvex {

const char* SeatWindName(std::uint8_t seatBit) {
    static constexpr const char* kWinds[] = {"北", "西", "南", "东"};
    return kWinds[SuitIndex(seatBit) & 3];
}

}  // namespace tarvex
