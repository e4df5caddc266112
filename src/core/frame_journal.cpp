#include "core/frame_journal.hpp"

#include <cmath>
#include <string>

#include "core/client.hpp"

namespace tarvex {
namespace {

std::uint64_t NowMicros(const Client& client) {
    const double now = client.ports.timers != nullptr ? client.ports.timers->Now() : 0.0;
    return now > 0 ? static_cast<std::uint64_t>(std::llround(now * 1e6)) : 0;
}

// What a replay needs to sit at the same seat: the login name and whether the table was
// watched. Nothing secret (the login key, the proxy's password) goes into a journal.
std::string HeaderText(const Client& client) {
    return JournalHeaderText({
        {"format", "1"},
        {"user", client.launch.userName},
        {"observer", client.launch.observer ? "1" : "0"},
        {"server", client.launch.serverHost + ":" + std::to_string(client.launch.serverPort)},
    });
}

bool Begin(Client& client) {
    JournalState& j = client.journal;
    if (j.open) return true;
    if (j.failed) return false;
    if (!client.ports.journal->Begin()) {
        j.failed = true;
        client.ports.process->Log("the match journal cannot be written; this match goes without");
        return false;
    }
    j.open = true;
    j.records = 0;
    j.bytesWritten = 0;
    j.buffer.clear();
    j.buffer.reserve(1024);
    for (const char c : kJournalMark) j.buffer.push_back(static_cast<std::uint8_t>(c));
    const std::string header = HeaderText(client);
    AppendJournalRecord(
        j.buffer, JournalKind::Header, NowMicros(client),
        std::span(reinterpret_cast<const std::uint8_t*>(header.data()), header.size()));
    // The mark and the header go out at once: a journal is one from its first moment.
    FlushJournal(client, false);
    return j.open;
}

}  // namespace

void JournalRecordEvent(Client& client, JournalKind kind, std::span<const std::uint8_t> payload) {
    if (client.ports.journal == nullptr) return;
    // A marker alone does not begin a match's journal.
    const bool frame = kind == JournalKind::Received || kind == JournalKind::Sent;
    if (!frame && !client.journal.open) return;
    if (!Begin(client)) return;
    JournalState& j = client.journal;
    AppendJournalRecord(j.buffer, kind, NowMicros(client), payload);
    ++j.records;
    FlushJournal(client, false);
}

void FlushJournal(Client& client, bool sync) {
    JournalState& j = client.journal;
    if (client.ports.journal == nullptr || !j.open) return;
    if (!j.buffer.empty()) {
        if (!client.ports.journal->Append(j.buffer)) {
            // A full disk must not stop the table: the journal of this match ends here.
            client.ports.process->Log("writing the match journal failed; it ends here");
            client.ports.journal->End();
            j.open = false;
            j.failed = true;
            j.buffer.clear();
            return;
        }
        j.bytesWritten += j.buffer.size();
        j.buffer.clear();
    }
    if (sync) client.ports.journal->Sync();
}

void JournalHandEnd(Client& client) {
    if (client.ports.journal == nullptr || !client.journal.open) return;
    JournalRecordEvent(client, JournalKind::HandEnd, {});
    FlushJournal(client, true);
}

void EndJournal(Client& client) {
    JournalState& j = client.journal;
    if (client.ports.journal != nullptr && j.open) {
        FlushJournal(client, true);
        if (j.open) client.ports.journal->End();
    }
    j.open = false;
    j.failed = false;
    j.buffer.clear();
}

}  // namespace tarvex
