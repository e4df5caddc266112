#pragma once
// The match journals on the file system: `<folder>/<date>-<time>-<pid>-<n>.tvj`, one per
// match, appended with write(2) and synced with fsync(2). Beginning a file removes the oldest
// journals so that no more than `keep` lie in the folder.
#include <string>

#include "platform/ports/journal_files.hpp"

namespace tarvex::posix {

inline constexpr int kJournalsKept = 50;
inline constexpr const char* kJournalExtension = ".tvj";

class PosixJournalFiles : public JournalFiles {
  public:
    PosixJournalFiles(std::string folder, int keep);
    ~PosixJournalFiles() override;
    PosixJournalFiles(const PosixJournalFiles&) = delete;
    PosixJournalFiles& operator=(const PosixJournalFiles&) = delete;

    bool Begin() override;
    bool Append(std::span<const std::uint8_t> bytes) override;
    bool Sync() override;
    void End() override;

    // The file being written, empty when none.
    const std::string& CurrentPath() const { return path_; }

  private:
    void Prune(int keepBesideNew) const;
    std::string folder_;
    int keep_;
    int fd_ = -1;
    int begun_ = 0;
    std::string path_;
};

}  // namespace tarvex::posix
