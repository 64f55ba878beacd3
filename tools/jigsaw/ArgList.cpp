// Option parsing with std::from_chars, so that numbers read the same whatever the locale.
#include "tools/jigsaw/ArgList.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tools::jigsaw {
namespace {

// Turns "--name value" pairs into a map of strings once, in the constructor, and converts a value
// only when a getter asks for it. An unknown name is therefore reported at once, a badly formed
// number only on its getter's call. The getters look names up through find, convert with
// parseWhole, which accepts a text only if the number uses all of it, and report errors through
// fail, which throws.
template <typename T>
bool parseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// usage_ is set before the loop runs because fail already needs it here.
ArgList::ArgList(int argc, char** argv, std::initializer_list<std::string_view> known,
                 std::string usage)
    : usage_(std::move(usage)) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.starts_with("--") || i + 1 >= argc) {
            fail("expected --option value, got '" + std::string(arg) + "'");
        }
        std::string name(arg.substr(2));
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            fail("unknown option --" + name);
        }
        // Takes the next argument as it is, so negative numbers such as -4 work. A repeated option
        // keeps its last value.
        values_[name] = argv[++i];
    }
}

// The pointer leads into values_, which does not change after construction, so it stays valid as
// long as the ArgList.
const std::string* ArgList::find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

std::string ArgList::text(const std::string& name) const {
    const std::string* value = find(name);
    if (value == nullptr) {
        fail("missing --" + name);
    }
    return *value;
}

int ArgList::integer(const std::string& name) const {
    // Called only to throw when the option is missing; the 0 below is then never returned.
    text(name);
    return integer(name, 0);
}

int ArgList::integer(const std::string& name, int fallback) const {
    const std::string* value = find(name);
    // parseWhole overwrites fallback, so the return below yields the parsed number, or the
    // caller's default when the option is absent.
    if (value != nullptr && !parseWhole(*value, fallback)) {
        fail("--" + name + " needs a whole number, got '" + *value + "'");
    }
    return fallback;
}

double ArgList::number(const std::string& name, double fallback) const {
    const std::string* value = find(name);
    if (value != nullptr && !parseWhole(*value, fallback)) {
        fail("--" + name + " needs a number, got '" + *value + "'");
    }
    return fallback;
}

std::vector<double> ArgList::numbers(const std::string& name,
                                     const std::vector<double>& fallback) const {
    const std::string* value = find(name);
    if (value == nullptr) {
        return fallback;
    }
    std::vector<double> numbers;
    std::string_view rest = *value;
    // The length of fallback sets how many numbers are read. With three expected, "1,2" ends with
    // too few and "1,2,3,4" stops with "4" left in rest; both fail below.
    while (numbers.size() < fallback.size()) {
        std::size_t comma = rest.find(',');
        double number = 0;
        // Without a comma, npos makes substr take all that is left.
        if (!parseWhole(rest.substr(0, comma), number)) {
            break;
        }
        numbers.push_back(number);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (comma == std::string_view::npos) {
            break;
        }
    }
    if (numbers.size() != fallback.size() || !rest.empty()) {
        fail("--" + name + " needs " + std::to_string(fallback.size()) +
             " comma-separated numbers, got '" + *value + "'");
    }
    return numbers;
}

void ArgList::fail(const std::string& message) const {
    throw std::runtime_error(message + "\n" + usage_);
}

}  // namespace tools::jigsaw
