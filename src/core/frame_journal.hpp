#pragma once
// The journal of the current match: every frame received and sent, with its time and direction,
// handed to the JournalFiles port as it is made, one write per record (a few a second), so that
// a kill or a crash leaves in the file every record up to its last moment; the hand that crashed
// is the one worth replaying. The file is synced to the disk at every hand end and before the
// program ends, so a power cut loses at most the hand being played.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/journal_format.hpp"

namespace tarvex {

struct Client;

struct JournalState {
    bool open = false;                 // a file of this match has been begun
    bool failed = false;               // the port refused: nothing more is journaled this match
    std::vector<std::uint8_t> buffer;  // the record being written; empty between records
    std::uint64_t records = 0;         // records of this match
    std::uint64_t bytesWritten = 0;    // bytes handed to the port this match
};

// Writes one record (a frame's 272 bytes, or nothing for a marker) to the file. Begins the
// match's file with its header first when none is open. Does nothing without the port.
void JournalRecordEvent(Client& client, JournalKind kind, std::span<const std::uint8_t> payload);
// What is not yet in the file goes there; with `sync` the file also goes to the disk.
void FlushJournal(Client& client, bool sync);
// A hand was settled or drawn: marks it, writes and syncs.
void JournalHandEnd(Client& client);
// The match is over for this table (leaving it, or the end of the program): the rest goes to
// the file, which is closed; the next frame begins a new one.
void EndJournal(Client& client);

}  // namespace tarvex
