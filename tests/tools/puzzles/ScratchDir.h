// A fresh folder for one test's files, removed with everything in it when the test ends.
#pragma once

#include <string>

namespace tools::puzzles::testing {

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const std::string& name = {}) const;

  private:
    std::string root_;
};

}  // namespace tools::puzzles::testing
