#pragma once
// Chance: the dice tumbling, the seat draw's wind tile. A test pins it with a fake.
namespace tarvex {

class Random {
  public:
    virtual ~Random() = default;
    // A whole number 0 .. n − 1 (0 when n < 2).
    virtual int Below(int n) = 0;
};

}  // namespace tarvex
