// The plain work that the budgets measure against, the same for every
// benchmark that uses it.
#pragma once

#include <string>

namespace bench {

// One sequential read: read() of the whole file through a 64 KiB buffer,
// every byte copied in. The bytes read.
std::size_t read_through(const std::string& path);

// Writes a file as a build must, so that a failure never leaves half of it:
// a temporary file in folder, synced, then renamed to name. The folder
// itself is synced by sync_folder. False when anything fails.
bool write_durably(const std::string& folder, const std::string& name, const std::string& bytes);
bool sync_folder(const std::string& folder);

}  // namespace bench
