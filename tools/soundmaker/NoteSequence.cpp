// Step and pitch parsing for note sequences.
#include "tools/soundmaker/NoteSequence.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace tools::soundmaker {

// Reads note text into steps and turns note names into frequencies. parse() splits at white space
// and cuts each word at its first colon, but leaves the names unchecked, because drum parts share
// the syntax with names of their own. A melody's names are checked later, when frequency() is
// called for each.
std::vector<NoteStep> NoteSequence::parse(const std::string& text) {
    std::vector<NoteStep> steps;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "|") continue;
        NoteStep step;
        size_t colon = word.find(':');
        std::string names = word.substr(0, colon);
        if (colon != std::string::npos) {
            std::string beats = word.substr(colon + 1);
            try {
                size_t used = 0;
                step.beats = std::stod(beats, &used);
                // stod() stops at the first character it cannot use, so "1x" would pass as 1. This
                // throw lands in the catch below and gets the same message.
                if (used != beats.size()) throw std::invalid_argument("");
            } catch (const std::exception&) {
                throw std::invalid_argument("note '" + word + "' has a bad length");
            }
            if (step.beats <= 0 || step.beats > 64) {
                throw std::invalid_argument("note '" + word + "' has a length outside 0..64 beats");
            }
        }
        // A rest is still stored, with no names, so that its beats push later notes back.
        if (names != "R" && names != "-") {
            std::istringstream parts(names);
            std::string name;
            while (std::getline(parts, name, '+')) {
                if (name.empty())
                    throw std::invalid_argument("note '" + word + "' has an empty name");
                step.names.push_back(name);
            }
        }
        steps.push_back(step);
    }
    if (steps.empty()) throw std::invalid_argument("notes= is empty");
    return steps;
}

double NoteSequence::frequency(const std::string& name) {
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    bool valid = name.size() >= 2 && name[0] >= 'A' && name[0] <= 'G';
    int semitone = valid ? kPitchClass[name[0] - 'A'] : 0;
    size_t i = 1;
    if (valid && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
    valid = valid && i + 1 == name.size() && name[i] >= '0' && name[i] <= '8';
    if (!valid) throw std::invalid_argument("'" + name + "' is not a note like C5, F#4 or Bb3");
    // MIDI numbering puts C4 at 60 and A4 at 69. A4 gives 12 * 5 + 9 = 69, so 440 Hz; Bb3 gives 12
    // * 4 + 10 = 58, about 233.1 Hz.
    int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

}  // namespace tools::soundmaker
