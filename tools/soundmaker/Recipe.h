// A sound recipe split into its lines: each line is a command word followed by key=value
// settings. '#' starts a comment, a trailing '\' continues a line, values with spaces are quoted.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools::soundmaker {

struct RecipeLine {
    int line = 0;  // where the line starts, for error messages
    std::string command;
    std::map<std::string, std::string> values;
};

class Recipe {
  public:
    // Throws RecipeError naming the line on malformed text.
    static Recipe parse(std::string_view text);
    static Recipe load(const std::string& path);

    const std::vector<RecipeLine>& lines() const { return lines_; }

  private:
    std::vector<RecipeLine> lines_;
};

}  // namespace tools::soundmaker
