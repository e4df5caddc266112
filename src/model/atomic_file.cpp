/*
 * Replaces files by writing a temporary file and renaming it, and reads whole files into a string.
 */
#include "model/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tarvex {

bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool durable) {
    // mkstemp fills in the XXXXXX in place, so the temporary file sits in the same directory as
    // the target.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    fchmod(fd, 0644);
    std::size_t written = 0;
    bool ok = true;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal is retried; an error or a zero-byte write gives up.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    ok = ok && (!durable || fsync(fd) == 0);
    // close runs even after a failure, and a failed close also fails the write.
    ok = (close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    // On any failure the temporary file is removed and path keeps its old contents.
    unlink(temp.c_str());
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}  // namespace tarvex
