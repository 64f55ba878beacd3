// Typed, checked access to one recipe line's settings. Every getter marks its key as used;
// finish() then rejects any key the command did not ask for, so typos fail the build.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/soundmaker/Recipe.h"

namespace tools::soundmaker {

class Params {
  public:
    explicit Params(const RecipeLine& line) : line_(line) {}

    int line() const { return line_.line; }
    bool has(const std::string& key) const { return line_.values.count(key) != 0; }

    double number(const std::string& key, double fallback, double min, double max);
    double requiredNumber(const std::string& key, double min, double max);
    // A gain as a factor ("0.5") or in decibels ("-6dB").
    double gain(const std::string& key, double fallback);
    // A level in decibels ("-3dB" or "-3"); "off" gives no value.
    std::optional<double> decibels(const std::string& key, double fallback, double min, double max);
    std::string text(const std::string& key, const std::string& fallback);
    std::string requiredText(const std::string& key);
    bool flag(const std::string& key, bool fallback);
    // A comma-separated list of exactly `count` numbers, e.g. env=0.005,0.05,0.6,0.2.
    std::vector<double> numbers(const std::string& key, const std::vector<double>& fallback);

    void finish() const;
    [[noreturn]] void fail(const std::string& message) const;

  private:
    const std::string* raw(const std::string& key);
    double parseNumber(const std::string& key, const std::string& value) const;
    void checkRange(const std::string& key, double value, double min, double max) const;

    const RecipeLine& line_;
    std::set<std::string> used_;
};

}  // namespace tools::soundmaker
