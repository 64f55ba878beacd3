// Parsing and range checks of recipe values, with messages that name the key and the line.
#include "tools/soundmaker/Params.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "tools/soundmaker/RecipeError.h"

namespace tools::soundmaker {
namespace {

// Removes a trailing "dB" unit; tells whether there was one.
bool stripDecibels(std::string& value) {
    // A bare "dB" keeps its text and is later refused as not a number.
    if (value.size() <= 2 || value.compare(value.size() - 2, 2, "dB") != 0) return false;
    value.resize(value.size() - 2);
    return true;
}

}  // namespace

// Marks the key as used even when the line lacks it. Null means absent, which most getters answer
// with their fallback; otherwise the pointer refers to the text inside the recipe line.
const std::string* Params::raw(const std::string& key) {
    used_.insert(key);
    auto it = line_.values.find(key);
    return it == line_.values.end() ? nullptr : &it->second;
}

void Params::fail(const std::string& message) const {
    throw RecipeError(line_.line, "'" + line_.command + "': " + message);
}

double Params::parseNumber(const std::string& key, const std::string& value) const {
    double result = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, result);
    // The whole text must be one number: "6x" leaves characters over, and empty text or a leading
    // '+' does not parse. "inf" and "nan" do parse, so they are refused separately; a NaN would
    // also slip through both comparisons in checkRange().
    if (ec != std::errc() || ptr != end || !std::isfinite(result)) {
        fail(key + "='" + value + "' is not a number");
    }
    return result;
}

void Params::checkRange(const std::string& key, double value, double min, double max) const {
    if (value < min || value > max) {
        std::ostringstream message;
        message << key << "=" << value << " is outside " << min << ".." << max;
        fail(message.str());
    }
}

double Params::number(const std::string& key, double fallback, double min, double max) {
    const std::string* value = raw(key);
    // The fallback skips the range check, so a caller may pass a default outside the limits it
    // sets for recipes.
    if (value == nullptr) return fallback;
    double result = parseNumber(key, *value);
    checkRange(key, result, min, max);
    return result;
}

double Params::requiredNumber(const std::string& key, double min, double max) {
    // has() does not mark the key; number() does that next. After this test its fallback of 0
    // cannot be returned.
    if (!has(key)) fail("needs " + key + "=");
    return number(key, 0, min, max);
}

std::optional<double> Params::decibels(const std::string& key, double fallback, double min,
                                       double max) {
    const std::string* value = raw(key);
    if (value == nullptr) return fallback;
    // "off" and a missing key differ: the first gives no value, the second the fallback.
    if (*value == "off") return std::nullopt;
    std::string digits = *value;
    stripDecibels(digits);
    double result = parseNumber(key, digits);
    checkRange(key, result, min, max);
    return result;
}

double Params::gain(const std::string& key, double fallback) {
    const std::string* value = raw(key);
    if (value == nullptr) return fallback;
    std::string digits = *value;
    double result = 0;
    // The unit decides the reading: "-6dB" becomes 10^(-6/20), about 0.501, while a plain "-6" is
    // taken as a factor and refused as below 0. The upper limits nearly agree, as 12 dB is a
    // factor of about 3.98.
    if (stripDecibels(digits)) {
        double db = parseNumber(key, digits);
        checkRange(key, db, -80, 12);
        result = std::pow(10.0, db / 20.0);
    } else {
        result = parseNumber(key, digits);
        checkRange(key, result, 0, 4);
    }
    return result;
}

std::string Params::text(const std::string& key, const std::string& fallback) {
    const std::string* value = raw(key);
    return value == nullptr ? fallback : *value;
}

std::string Params::requiredText(const std::string& key) {
    const std::string* value = raw(key);
    // An empty value counts as missing, unlike in text(), which passes it on.
    if (value == nullptr || value->empty()) fail("needs " + key + "=");
    return *value;
}

bool Params::flag(const std::string& key, bool fallback) {
    const std::string* value = raw(key);
    if (value == nullptr) return fallback;
    if (*value == "1" || *value == "yes" || *value == "true") return true;
    if (*value == "0" || *value == "no" || *value == "false") return false;
    // fail() does not return, so no value is needed after it.
    fail(key + "='" + *value + "' is not 0 or 1");
}

// The fallback supplies the default and also fixes how many numbers the recipe must give, so
// callers can index the result up to that size. An empty item, as in "1,,2", fails as not a
// number.
std::vector<double> Params::numbers(const std::string& key, const std::vector<double>& fallback) {
    const std::string* value = raw(key);
    if (value == nullptr) return fallback;
    std::vector<double> result;
    std::stringstream items(*value);
    std::string item;
    while (std::getline(items, item, ','))
        result.push_back(parseNumber(key, item));
    if (result.size() != fallback.size()) {
        fail(key + " needs " + std::to_string(fallback.size()) + " comma-separated numbers");
    }
    return result;
}

// Call it after the last getter, since a key read later would still be reported as unknown. has()
// alone does not count as reading.
void Params::finish() const {
    for (const auto& [key, value] : line_.values) {
        if (used_.count(key) == 0) fail("unknown setting '" + key + "'");
    }
}

}  // namespace tools::soundmaker
