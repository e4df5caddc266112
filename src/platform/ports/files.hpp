#pragma once
#include <string>

namespace tarvex {

class Files {
  public:
    virtual ~Files() = default;
    // Where the executable lies; read-only files (chat.ini) are looked up here.
    virtual std::string ProgramDirectory() const = 0;
    // Where written files go: the program directory, or a per-user data folder when that one
    // cannot be written.
    virtual std::string WritableDirectory() const = 0;
};

}  // namespace tarvex
