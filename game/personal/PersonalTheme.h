// The tenth theme of a run: a picture of the child's own (given on the command line or
// dropped onto the window) made into a puzzle and a colouring page. The making runs on a
// worker thread so a big photo never holds the frame loop; once made, the game goes straight
// to the picture's puzzle, or tells the player why the picture cannot be used, as soon as a
// page is settled on screen. Created on first use and kept until the process ends; its
// methods are for the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Geometry.h"

namespace kovas {
class KOVAS_PageLayer;
class KOVAS_PositionsObj;
}  // namespace kovas

namespace game {

class PersonalPicture;

class PersonalTheme {
  public:
    static PersonalTheme& shared();

    // Makes a theme of the picture at `path`, replacing this run's earlier one. A picture
    // still being made is finished first.
    void load(const std::string& path);
    // Files dropped onto the window are loaded.
    static void listenForDrops();
    // Waits until the picture being made is made; its outcome reaches the game on a later
    // frame. Tests call it instead of waiting out real time.
    void waitForWorker();

    // A picture of this run has been made into a theme.
    bool isReady() const { return ready_; }
    // Where the drawings made on the picture's colouring page are kept: in the picture's own
    // folder, found again when the same picture comes back. Empty before a picture is made.
    const std::string& drawingsFolder() const { return drawingsFolder_; }
    // The folder the current picture's files were written to, on the search path.
    const std::string& madeFolder() const { return madeFolder_; }
    // Its colouring page has areas to colour.
    bool hasOutline() const { return outline_; }
    // How long the last picture took to read and make, in milliseconds.
    double lastMilliseconds() const { return milliseconds_; }
    // How a made picture opens from the settled page: the puzzle page installs it when it
    // registers, so this folder needs no page of its own. Without one a made picture waits.
    using Opener = std::function<void(kovas::KOVAS_PageLayer& page)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Fixes the seed of the cut (tests); otherwise it comes from the wall clock.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

    // Theme `index`'s layout when it is the personal theme (the pieces' places as they were
    // cut, the themes' usual sizes on the page); null for the built-in themes, whose layout
    // is read from their file.
    static std::unique_ptr<kovas::KOVAS_PositionsObj> layoutFor(int index,
                                                                const engine::core::Size& window);

  private:
    PersonalTheme() = default;
    // Switches the theme to the picture made in `folder` and removes the one before it.
    void finish(const std::shared_ptr<PersonalPicture>& made, const std::string& pictureFolder,
                const std::string& folder);
    // Opens the puzzle or shows the refusal once a page is on screen with input on.
    void present();

    std::thread worker_;
    // Each made picture gets a folder of its own, so a page still showing the one before
    // never reads a file of the next.
    int madeCount_ = 0;
    std::string madeFolder_;
    std::string drawingsFolder_;
    Opener opener_;
    std::optional<std::uint32_t> seed_;
    bool ready_ = false;
    bool outline_ = false;
    double milliseconds_ = 0.0;
    std::vector<engine::core::Vec2> positions_;
    // What present() has still to do: open the puzzle, or show this refusal.
    bool openPending_ = false;
    std::string noticePending_;
};

}  // namespace game
