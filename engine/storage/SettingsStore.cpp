// The settings file is one JSON object, written with indentation so a person can read and
// edit it. Integers, floats, doubles, bools and strings map onto JSON's own kinds.
#include "engine/storage/SettingsStore.h"

#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"

namespace engine::storage {

namespace {

// Keeps the settings as one JSON object in memory, which getters and setters use under one mutex;
// the disk is touched only by loads, flush() and the renaming of a damaged file. A load reads the
// text, checks its nesting, parses it and checks the kinds of its values; a failure after reading
// moves the file aside and leaves the store empty. Setters mark the store dirty, and flush()
// writes the whole object only then. The mutex is not recursive: the helpers ending in Locked and
// keepDamagedFileAside() need it held already, while put() takes it itself.
constexpr std::string_view kTag = "settings";

// Looks at a link itself, not its target, so a link that points nowhere still counts as present:
// loadLocked() then tries to read it instead of taking it for a first run.
bool pathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// True when an object or array opens inside another one. Checked on the text before parsing,
// since a flat store has no use for nesting and a deep one would overflow the stack when
// written back.
bool nestsValues(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count: {"a": "[["} stays at depth 1, while {"a": [1]}
        // reaches 2 and is refused. The escape flag keeps \" from ending the string early.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > 1) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

bool holdsKind(const nlohmann::json& value, SettingsStore::Kind kind) {
    switch (kind) {
        case SettingsStore::Kind::Bool:
            return value.is_boolean();
        case SettingsStore::Kind::Int:
            // True for signed and unsigned integers but not for 2.0, which the parser holds as a
            // float; Number takes both.
            return value.is_number_integer();
        case SettingsStore::Kind::Number:
            return value.is_number();
        case SettingsStore::Kind::String:
            return value.is_string();
    }
    return false;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    // The path is fixed at the first call; a later setWritablePath() does not move this store, but
    // open() does.
    static SettingsStore store(FileUtils::getInstance().getWritablePath() + std::string(kFileName));
    return store;
}

SettingsStore::SettingsStore(std::string filePath)
    : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    open(std::move(filePath));
}

// Defined here because destroying the unique_ptr needs the complete json type, which the header
// only forward-declares.
SettingsStore::~SettingsStore() = default;

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* value = findLocked(key);
    return value && value->is_boolean() ? value->get<bool>() : defaultValue;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* value = findLocked(key);
    if (!value || !value->is_number_integer()) return defaultValue;
    // Unsigned JSON numbers above INT64_MAX must not wrap into range.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()}) {
        return defaultValue;
    }
    // Without the check above, 18446744073709551615 would become -1 here. The range test is still
    // needed for negatives: -3000000000 yields the default.
    auto number = value->get<std::int64_t>();
    bool fits = number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max();
    return fits ? static_cast<std::int32_t>(number) : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    // Takes no lock of its own, since getDouble() does and one thread must not lock this mutex
    // twice.
    return static_cast<float>(getDouble(key, defaultValue));
}

double SettingsStore::getDouble(std::string_view key, double defaultValue) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* value = findLocked(key);
    return value && value->is_number() ? value->get<double>() : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* value = findLocked(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void SettingsStore::setBool(std::string_view key, bool value) {
    put(key, value);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    put(key, value);
}

void SettingsStore::setFloat(std::string_view key, float value) {
    // Every float has an exact double, so getFloat() gives back the same value; 0.1f shows in the
    // file as 0.10000000149011612.
    put(key, static_cast<double>(value));
}

void SettingsStore::setDouble(std::string_view key, double value) {
    put(key, value);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

void SettingsStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (values_->erase(std::string(key)) > 0) dirty_ = true;
}

// The pointer leads into values_, so it is good only while the lock is held; the getters copy the
// value out before releasing it.
const nlohmann::json* SettingsStore::findLocked(std::string_view key) const {
    auto it = values_->find(key);
    return it == values_->end() ? nullptr : &*it;
}

void SettingsStore::put(std::string_view key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    (*values_)[std::string(key)] = std::move(value);
    dirty_ = true;
}

void SettingsStore::expectKinds(Kinds kinds) {
    std::lock_guard lock(mutex_);
    kinds_ = std::move(kinds);
    const std::string misfit = misfitLocked();
    if (misfit.empty()) return;
    keepDamagedFileAside(misfit);
    *values_ = nlohmann::json::object();
    dirty_ = false;
}

bool SettingsStore::flush() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    if (unreadable_) return false;
    // Bytes that are not UTF-8 are replaced rather than thrown on: a bad string must not
    // cost the player every other setting.
    std::string text = values_->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    if (!atomicWrite(filePath_, text)) return false;
    // Cleared only after a good write, so the next flush() tries again after a failed one.
    dirty_ = false;
    return true;
}

void SettingsStore::open(std::string filePath) {
    // One lock covers the new path and the load, so no other thread sees the new path with the old
    // values.
    std::lock_guard lock(mutex_);
    filePath_ = std::move(filePath);
    loadLocked();
}

void SettingsStore::reload() {
    std::lock_guard lock(mutex_);
    loadLocked();
}

std::string SettingsStore::getFilePath() const {
    std::lock_guard lock(mutex_);
    return filePath_;
}

void SettingsStore::loadLocked() {
    *values_ = nlohmann::json::object();
    dirty_ = false;
    // Reset on each load, so reload() can recover once the file is readable again.
    unreadable_ = false;
    if (!pathExists(filePath_)) return;  // no settings yet: a first run
    auto text = FileUtils::getInstance().readFile(filePath_);
    if (!text) {
        // Someone else's file, or a disk fault: the player's settings may well be in there.
        unreadable_ = true;
        core::logWarning(
            core::LogCode::FileReadFailed, kTag,
            "cannot read " + filePath_ + "; running on defaults and leaving the file as it is");
        return;
    }
    if (nestsValues(*text)) {
        keepDamagedFileAside("it holds values nested inside values");
        return;
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        keepDamagedFileAside(text->empty() ? "it is empty" : "it is not valid JSON");
    } else if (!parsed.is_object()) {
        keepDamagedFileAside("it does not hold a JSON object");
    } else {
        *values_ = std::move(parsed);
        // misfitLocked() reads values_, so the parsed object is moved in first and cleared again
        // if it does not fit.
        const std::string misfit = misfitLocked();
        if (misfit.empty()) return;
        keepDamagedFileAside(misfit);
        *values_ = nlohmann::json::object();
    }
}

std::string SettingsStore::misfitLocked() const {
    std::string keys;
    // Null is refused for any key, and a key absent from kinds_ may hold any bool, number or
    // string. Two misfits give "wrong kind of value for a, b".
    for (const auto& [key, value] : values_->items()) {
        auto known = kinds_.find(key);
        const bool fits = known != kinds_.end()
                              ? holdsKind(value, known->second)
                              : value.is_boolean() || value.is_number() || value.is_string();
        if (!fits) keys += (keys.empty() ? "" : ", ") + key;
    }
    return keys.empty() ? "" : "wrong kind of value for " + keys;
}

void SettingsStore::keepDamagedFileAside(const std::string& reason) {
    std::string aside;
    // Takes the first free number: with .damaged-1 present, the name ends in .damaged-2. Without
    // the search, rename() could replace an earlier copy.
    for (int n = 1;; ++n) {
        aside = filePath_ + ".damaged-" + std::to_string(n);
        if (!pathExists(aside)) break;
    }
    std::error_code ec;
    std::filesystem::rename(filePath_, aside, ec);
    std::string message = filePath_ + " is damaged (" + reason + "); starting from defaults";
    message +=
        ec ? ", and it could not be kept aside: " + ec.message() + "; the next save replaces it"
           : ", the damaged file is kept as " + aside;
    core::logWarning(core::LogCode::SettingsDamaged, kTag, message);
}

}  // namespace engine::storage
