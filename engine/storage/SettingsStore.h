// The key-value settings the game keeps between runs (sound switches, the chosen language,
// progress flags): a readable JSON file in the writable folder, "settings.json", replaced
// atomically on flush(). Changes live in memory until flush(). The file is one flat object of
// bools, numbers and strings; anything else, or a value of another kind than its key is known
// to hold, marks it as damaged. Thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::storage {

class SettingsStore {
  public:
    static constexpr std::string_view kFileName = "settings.json";

    enum class Kind { Bool, Int, Number, String };
    using Kinds = std::map<std::string, Kind, std::less<>>;

    // The game's store, on the writable folder's settings.json, loaded on first use.
    static SettingsStore& getInstance();

    // A store on any file, loaded now. A file that does not exist is an empty store. A file
    // that exists but cannot be read is left alone: the store runs on defaults and never
    // writes over it. A damaged one is renamed to "<file>.damaged-N" and the store starts
    // empty.
    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Each read returns `defaultValue` when the key is missing or holds another kind of value.
    bool getBool(std::string_view key, bool defaultValue) const;
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    double getDouble(std::string_view key, double defaultValue) const;
    std::string getString(std::string_view key, std::string_view defaultValue) const;

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // The kinds of value the game's keys hold. Checked against what is loaded now and at every
    // later load: a file that breaks them is damaged.
    void expectKinds(Kinds kinds);

    // Writes the values to the file if anything changed since the last good write; false
    // when the write failed or the file could not be read (the old file is kept and the
    // changes stay pending). A link is written through to the file it points at.
    bool flush();

    // Drops unflushed changes and loads `filePath` (tests and --data-dir move the store).
    void open(std::string filePath);
    void reload();
    std::string getFilePath() const;

  private:
    // The caller holds mutex_; null when the key is missing.
    const nlohmann::json* findLocked(std::string_view key) const;
    void put(std::string_view key, nlohmann::json value);
    void loadLocked();
    // Why the loaded values do not fit the store, or empty when they do.
    std::string misfitLocked() const;
    void keepDamagedFileAside(const std::string& reason);

    mutable std::mutex mutex_;
    std::string filePath_;
    std::unique_ptr<nlohmann::json> values_;  // a pointer, so the header needs only json_fwd
    Kinds kinds_;
    bool dirty_ = false;
    bool unreadable_ = false;  // the file is there but could not be read: never replaced
};

}  // namespace engine::storage
