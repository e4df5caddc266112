#pragma once
// The journal of the current match: every frame received and sent, with its time and direction,
// appended through a buffer to the JournalFiles port. The buffer goes to the file at every hand
// end (and is synced to the disk there), whenever it fills, and before the program ends, so a
// crash loses at most the frames of the hand being played.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/journal_format.hpp"

namespace tarvex {

struct Client;

struct JournalState {
    bool open = false;    // a file of this match has been begun
    bool failed = false;  // the port refused: nothing more is journaled this match
    std::vector<std::uint8_t> buffer;
    std::uint64_t records = 0;       // records of this match
    std::uint64_t bytesWritten = 0;  // bytes handed to the port this match
};

// Beyond this the buffer goes to the file at once: a long hand costs one write more, never a
// large buffer.
inline constexpr std::size_t kJournalBufferLimit = 64 * 1024;

// Appends one record (a frame's 272 bytes, or nothing for a marker). Begins the match's file
// with its header first when none is open. Does nothing without the port.
void JournalRecordEvent(Client& client, JournalKind kind, std::span<const std::uint8_t> payload);
// The buffer to the file; with `sync` also to the disk.
void FlushJournal(Client& client, bool sync);
// A hand was settled or drawn: marks it, writes and syncs.
void JournalHandEnd(Client& client);
// The match is over for this table (leaving it, or the end of the program): the rest goes to
// the file, which is closed; the next frame begins a new one.
void EndJournal(Client& client);

}  // namespace tarvex
