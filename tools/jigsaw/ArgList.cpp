// Option parsing with std::from_chars, so that numbers read the same whatever the locale.
#include "tools/jigsaw/ArgList.h"

#include <algorithm>
#include <charconv>

namespace tools::jigsaw {
namespace {

template <typename T>
bool parseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

ArgList::ArgList(int argc, char** argv, std::initializer_list<std::string_view> known) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!arg.starts_with("--") || i + 1 >= argc) {
            fail("expected --option value, got '" + std::string(arg) + "'");
            return;
        }
        std::string name(arg.substr(2));
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            fail("unknown option --" + name);
            return;
        }
        values_[name] = argv[++i];
    }
}

std::string ArgList::text(const std::string& name, const std::string& fallback) {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int ArgList::integer(const std::string& name, int fallback) {
    auto it = values_.find(name);
    int value = fallback;
    if (it != values_.end() && !parseWhole(it->second, value)) {
        fail("--" + name + " needs a whole number, got '" + it->second + "'");
    }
    return value;
}

double ArgList::number(const std::string& name, double fallback) {
    auto it = values_.find(name);
    double value = fallback;
    if (it != values_.end() && !parseWhole(it->second, value)) {
        fail("--" + name + " needs a number, got '" + it->second + "'");
    }
    return value;
}

std::vector<double> ArgList::numbers(const std::string& name, const std::vector<double>& fallback) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        return fallback;
    }
    std::vector<double> values;
    std::string_view rest = it->second;
    while (true) {
        size_t comma = rest.find(',');
        double value = 0;
        if (!parseWhole(rest.substr(0, comma), value)) {
            break;
        }
        values.push_back(value);
        if (comma == std::string_view::npos) {
            if (values.size() == fallback.size()) {
                return values;
            }
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    fail("--" + name + " needs " + std::to_string(fallback.size()) +
         " comma-separated numbers, got '" + it->second + "'");
    return fallback;
}

void ArgList::require(const std::string& name) {
    if (!has(name)) {
        fail("missing --" + name);
    }
}

void ArgList::fail(const std::string& message) {
    if (error_.empty()) {
        error_ = message;
    }
}

}  // namespace tools::jigsaw
