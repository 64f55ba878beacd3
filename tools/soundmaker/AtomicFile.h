// Writes a file so that readers (and the build) only ever see the old file or the complete new
// one: temporary file beside it, flush, rename.
#pragma once

#include <string>
#include <vector>

namespace tools::soundmaker {

class AtomicFile {
  public:
    // Throws std::runtime_error on any failure, leaving no temporary file behind.
    static void write(const std::string& path, const std::vector<unsigned char>& bytes);
};

}  // namespace tools::soundmaker
