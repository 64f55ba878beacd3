// The "--name value" command lines of the puzzle tools. Anything malformed (an unknown option,
// a value that is not a number) throws std::runtime_error with a message for the user.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools::jigsaw {

class ArgList {
  public:
    // `usage` is appended to every message.
    ArgList(int argc, char** argv, std::initializer_list<std::string_view> known,
            std::string usage);

    std::string text(const std::string& name) const;  // required
    int integer(const std::string& name) const;       // required
    int integer(const std::string& name, int fallback) const;
    double number(const std::string& name, double fallback) const;
    // A comma-separated list of as many numbers as `fallback` holds.
    std::vector<double> numbers(const std::string& name, const std::vector<double>& fallback) const;

  private:
    [[noreturn]] void fail(const std::string& message) const;
    const std::string* find(const std::string& name) const;

    std::map<std::string, std::string> values_;
    std::string usage_;
};

}  // namespace tools::jigsaw
