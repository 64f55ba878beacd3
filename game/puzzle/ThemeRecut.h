// A theme's puzzle cut at run time into fewer or more pieces than it was drawn with, as the
// grown-up chose on the settings card. The cut starts on a worker thread when the child picks
// the theme, so it is made while the curtain closes; the puzzle page takes it when it is built
// and draws it as it draws the drawn pieces. The colouring page never uses it. Created on first
// use and kept until the process ends; its methods are for the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "KOVAS/pages/KOVAS_PieceCount.h"
#include "engine/core/Geometry.h"
#include "game/puzzle/PictureJigsaw.h"
#include "jigsaw/GridChoice.h"

namespace game {

class ThemeRecut {
  public:
    // What the puzzle page builds a re-cut puzzle from: the names its board and pieces go by
    // in the texture cache, and each piece's top-left corner in the picture.
    struct Puzzle {
        jigsaw::Grid grid;
        std::string boardName;
        std::vector<std::string> pieceNames;  // piece 1 first
        std::vector<engine::core::Vec2> positions;
    };

    static ThemeRecut& shared();
    // The whole picture of theme `index`, as drawn, that a re-cut starts from ("3_picture.png").
    static std::string pictureName(int index);

    // Starts cutting theme `index` for the stored choice; nothing for "as drawn".
    void prepare(int index);
    // Theme `index`'s re-cut puzzle, waiting for the worker if it is still cutting (and cutting
    // now if nothing was prepared); null when the theme is played as drawn or its picture
    // cannot be had (logged: the drawn puzzle is played instead). The textures of the puzzle
    // taken before leave the cache.
    std::optional<Puzzle> take(int index);
    void waitForWorker();
    // What the worker does: reads the picture at `path` and cuts it into a number of pieces
    // in `range`. None, logged, when the picture cannot be read or is too small to cut.
    static std::optional<PictureJigsaw> cutPicture(const std::string& path,
                                                   kovas::KOVAS_PieceCount::Range range,
                                                   std::uint32_t seed);
    // Fixes the seed of the cut (tests); otherwise every re-cut is new.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

  private:
    struct Cut;
    ThemeRecut() = default;
    void start(int index, kovas::KOVAS_PieceCount::Choice choice);
    void forgetTextures();

    std::thread worker_;
    std::shared_ptr<Cut> pending_;
    std::optional<std::uint32_t> seed_;
    int generation_ = 0;
    std::vector<std::string> textureNames_;
};

}  // namespace game
