// Whole-file reading with POSIX calls (no stream exceptions, errno kept), shared by the
// file lookup and the key-value store.
//
// Threads: any.
#pragma once

#include <string>

namespace engine {

// Reads the file at `path` into `out`. On failure returns false with `error` set to the
// errno value (ENOENT when it does not exist, EISDIR for a folder) and `out` cleared.
bool readWholeFile(const std::string& path, std::string& out, int& error);

}  // namespace engine
