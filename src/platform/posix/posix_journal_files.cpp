/*
 * Keeps the match journals as files in one folder. Begin closes any open file, makes the folder,
 * prunes old journals, then creates a fresh file opened for appending. Append and Sync use that
 * descriptor until End closes it. fd_ is -1 and path_ is empty when no file is open, so Append and
 * Sync return false outside a match.
 */
#include "platform/posix/posix_journal_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvex::posix {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// keep_ is at least 1, so a keep of 0 or less still keeps the new file and prunes every older one.
PosixJournalFiles::PosixJournalFiles(std::string folder, int keep)
    : folder_(std::move(folder)), keep_(std::max(keep, 1)) {}

PosixJournalFiles::~PosixJournalFiles() {
    End();
}

// Removes the oldest .tvj files by name until keepBesideNew remain. With keep 50, Begin calls
// Prune(49), so 53 files lose their first 4.
void PosixJournalFiles::Prune(int keepBesideNew) const {
    DIR* dir = opendir(folder_.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (EndsWith(name, kJournalExtension)) names.push_back(name);
    }
    closedir(dir);
    // The names begin with the date and time, so their order is their age.
    std::sort(names.begin(), names.end());
    // A zero or negative excess runs no loop. Failed unlinks are not reported.
    const auto excess = static_cast<std::ptrdiff_t>(names.size()) - keepBesideNew;
    for (std::ptrdiff_t i = 0; i < excess; ++i)
        unlink((folder_ + "/" + names[static_cast<std::size_t>(i)]).c_str());
}

bool PosixJournalFiles::Begin() {
    End();
    // An existing folder is accepted; any other mkdir failure leaves the match unjournaled.
    if (mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST) return false;
    Prune(keep_ - 1);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // begun_ grows on every attempt and the pid sets processes apart, so a taken name (EEXIST)
    // moves to the next number, for up to 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder_ + "/" + stamp + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(++begun_) + kJournalExtension;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fd_ = fd;
            path_ = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool PosixJournalFiles::Append(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
        // An interrupted write is retried. A partial write continues from where it stopped, and
        // zero or any other error gives false.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool PosixJournalFiles::Sync() {
    return fd_ >= 0 && fdatasync(fd_) == 0;
}

void PosixJournalFiles::End() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace tarvex::posix
