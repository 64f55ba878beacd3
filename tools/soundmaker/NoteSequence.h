// The notes= text of melodies and drum parts: steps like "C5:1 E5:0.5 R:1 C4+E4+G4:2 |",
// each one or more names joined by '+' and a length in beats (1 when left out). "R" or "-" is
// a rest and '|' marks a bar for the reader only.
#pragma once

#include <string>
#include <vector>

namespace tools::soundmaker {

struct NoteStep {
    std::vector<std::string> names;  // empty for a rest
    double beats = 1;
};

class NoteSequence {
  public:
    // Throws std::invalid_argument naming the bad step.
    static std::vector<NoteStep> parse(const std::string& text);
    // "A4" -> 440 Hz; sharps '#' and flats 'b', octaves 0..8. Throws std::invalid_argument.
    static double frequency(const std::string& name);
};

}  // namespace tools::soundmaker
