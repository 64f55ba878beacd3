// The one error a recipe can cause: it carries the recipe line it is about, so the build's
// message points straight at the line to fix.
#pragma once

#include <stdexcept>
#include <string>

namespace tools::soundmaker {

class RecipeError : public std::runtime_error {
  public:
    RecipeError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}

    // 1-based line in the recipe; 0 when the problem is about the recipe as a whole.
    int line() const { return line_; }

  private:
    int line_;
};

}  // namespace tools::soundmaker
