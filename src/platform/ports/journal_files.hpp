#pragma once
// Where the match journal goes: one append-only file per match. The core frames, checks and
// buffers the records; this only creates, appends to, syncs and closes the files, and keeps
// their number down.
#include <cstdint>
#include <span>

namespace tarvex {

class JournalFiles {
  public:
    virtual ~JournalFiles() = default;
    // Starts a new file for a match (and removes the oldest beyond the number kept); false when
    // no file could be made: the match then goes unjournaled.
    virtual bool Begin() = 0;
    // Appends the bytes to the current file; false on a write error.
    virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
    // Asks the disk to keep what was appended (fsync); false on an error.
    virtual bool Sync() = 0;
    // Closes the current file.
    virtual void End() = 0;
};

}  // namespace tarvex
