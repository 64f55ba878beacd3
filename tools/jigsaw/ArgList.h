// The "--name value" command lines of the puzzle tools. Reading a value that is malformed,
// or an option nobody asked for, leaves a message in error() instead of stopping at once, so
// a tool can check once after reading all its options.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tools::jigsaw {

class ArgList {
  public:
    ArgList(int argc, char** argv, std::initializer_list<std::string_view> known);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::string text(const std::string& name, const std::string& fallback = {});
    int integer(const std::string& name, int fallback);
    double number(const std::string& name, double fallback);
    // A comma-separated list of exactly `count` numbers.
    std::vector<double> numbers(const std::string& name, const std::vector<double>& fallback);
    // Records a message for an option that is required but absent.
    void require(const std::string& name);

    const std::string& error() const { return error_; }

  private:
    void fail(const std::string& message);

    std::map<std::string, std::string> values_;
    std::string error_;
};

}  // namespace tools::jigsaw
