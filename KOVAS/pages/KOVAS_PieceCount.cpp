// The choice is not declared to the settings' kinds: a hand-edited number under the key would
// then set the whole file aside, sound switches and all, where only this choice is unreadable.
#include "KOVAS/pages/KOVAS_PieceCount.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

constexpr std::string_view kLogTag = "pieces";

// One row of the table that is read both ways: entryFor goes from a choice to its word and label,
// fromWord from a stored word back to its choice.
struct Entry {
    KOVAS_PieceCount::Choice choice;
    std::string_view word;
    const char* textKey;
};
// AsDrawn has to stay in the second row, because entryFor falls back to index 1. The words are
// what the settings hold, so renaming one turns values already stored into unknown words, which
// stored() reads as kDefault.
constexpr Entry kEntries[] = {
    {KOVAS_PieceCount::Choice::Fewer, "fewer", "pezzi_meno"},
    {KOVAS_PieceCount::Choice::AsDrawn, "as-drawn", "pezzi_normali"},
    {KOVAS_PieceCount::Choice::More, "more", "pezzi_piu"},
};

const Entry& entryFor(KOVAS_PieceCount::Choice choice) {
    for (const Entry& entry : kEntries)
        if (entry.choice == choice) return entry;
    // Reached just by a value outside the enum, such as a cast number; it gets the row of AsDrawn.
    return kEntries[1];
}

}  // namespace

KOVAS_PieceCount::Choice KOVAS_PieceCount::stored() {
    // A missing key yields the default's own word, which fromWord accepts, so a first start logs
    // no warning.
    const std::string word = engine::storage::SettingsStore::getInstance().getString(
        kSettingKey, KOVAS_PieceCount::word(kDefault));
    if (const auto choice = fromWord(word)) return *choice;
    engine::core::logWarning(engine::core::LogCode::SettingInvalid, kLogTag,
                             std::string(kSettingKey) + " holds \"" + word +
                                 "\", not a choice of pieces; the puzzles stay as drawn");
    return kDefault;
}

void KOVAS_PieceCount::store(Choice choice) {
    auto& settings = engine::storage::SettingsStore::getInstance();
    settings.setString(kSettingKey, word(choice));
    settings.flush();
}

std::string_view KOVAS_PieceCount::word(Choice choice) {
    return entryFor(choice).word;
}

std::optional<KOVAS_PieceCount::Choice> KOVAS_PieceCount::fromWord(std::string_view word) {
    // The match is exact, case included: "more" gives More, while "More" or an empty word gives
    // none.
    for (const Entry& entry : kEntries)
        if (entry.word == word) return entry.choice;
    return std::nullopt;
}

const char* KOVAS_PieceCount::textKey(Choice choice) {
    return entryFor(choice).textKey;
}

std::optional<KOVAS_PieceCount::Range> KOVAS_PieceCount::range(Choice choice) {
    switch (choice) {
        case Choice::Fewer:
            return Range{4, 6};
        case Choice::More:
            return Range{16, 24};
        // AsDrawn leaves the switch for the empty result, so callers must test the result before
        // reading its bounds.
        case Choice::AsDrawn:
            break;
    }
    return std::nullopt;
}

}  // namespace kovas
