// The grown-up's choice of how many pieces a theme's puzzle has: fewer than it was drawn with
// for the youngest, as drawn, or more for a child who has outgrown it. Kept in the settings
// under "PUZZLE_PIECES" as a readable word ("fewer", "as-drawn" or "more"), "as-drawn" when
// missing; a value of any other word or kind reads as "as-drawn" and costs no other setting.
// Main thread only, like the settings' other writers.
#pragma once

#include <optional>
#include <string_view>

namespace kovas {

class KOVAS_PieceCount {
  public:
    enum class Choice { Fewer, AsDrawn, More };
    struct Range {
        int fewest = 0, most = 0;
    };

    static constexpr const char* kSettingKey = "PUZZLE_PIECES";
    static constexpr Choice kDefault = Choice::AsDrawn;
    // The three in the order the settings card shows them.
    static constexpr Choice kChoices[] = {Choice::Fewer, Choice::AsDrawn, Choice::More};

    static Choice stored();
    // Stores and flushes the choice.
    static void store(Choice choice);

    static std::string_view word(Choice choice);
    // The choice a stored word names; none for any other word.
    static std::optional<Choice> fromWord(std::string_view word);
    // The language key of the choice's label on the settings card.
    static const char* textKey(Choice choice);
    // How many pieces a re-cut puzzle has; none for "as drawn", which keeps the drawn cut.
    static std::optional<Range> range(Choice choice);
};

}  // namespace kovas
