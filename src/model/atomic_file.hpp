#pragma once
#include <string>
#include <string_view>

namespace tarvex {

// Replaces the file at path with the bytes: written to a temporary file beside it, flushed to
// disk, then renamed over the old one, so that a crash or a full disk leaves either the old file
// or the new one, never a half-written one. Returns false (old file untouched) on any failure.
// Without `durable` the flush is skipped: readers still never see a partial file, but a power
// cut may lose the latest version (fine for the state snapshot, not for records).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool durable = true);

// Reads the whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace tarvex
