// A player going round the game's pages again and again on the headless harness: a theme
// tapped on the main page, every piece dragged home, a balloon of the celebration popped, the
// paint button, a pen and a stroke, then Back to the main page. Each call makes one page
// change; the figures say what the process holds, so a caller can see whether a round leaves
// anything behind. Shared by the soak test and bench_soak. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {
class Harness;
}
namespace engine::scene {
class Node;
}

namespace soak {

struct Figures {
    std::size_t liveObjects = 0;    // engine objects alive
    std::size_t textureBytes = 0;   // what live textures hold on the GPU
    std::size_t residentBytes = 0;  // the process's resident memory
};

class PageSoak {
  public:
    // Builds the game's real pages (sound on the real mixer) and runs the main page; the
    // themes are chosen in turn, one a round.
    PageSoak(testsupport::Harness& harness, std::vector<int> themes);
    // Forgets the pages and hooks, so the next user of the game manager starts clean.
    ~PageSoak();
    PageSoak(const PageSoak&) = delete;
    PageSoak& operator=(const PageSoak&) = delete;

    // The next page change of the round: main to puzzle, puzzle (played to its celebration)
    // to paint, paint to main. False when a page did not come or lacked what a player
    // needs; failure() then names the step.
    bool change();
    int changes() const { return changes_; }
    // True between rounds, where the figures of two rounds can be compared.
    bool onMainPage() const;
    const std::string& failure() const { return failure_; }

    static Figures figures();

  private:
    bool leaveMainPage();
    bool playPuzzleAndPaint();
    bool paintAndGoBack();
    // One ordinary frame, one frame of `seconds` (every timeline jumps ahead exactly), and
    // another ordinary frame.
    void wait(float seconds);
    template <typename Page>
    Page* runningPage() const;
    bool fail(std::string step);
    void tapNode(engine::scene::Node* node);

    testsupport::Harness& h_;
    std::vector<int> themes_;
    int changes_ = 0;
    int round_ = 0;
    std::string failure_;
};

}  // namespace soak
