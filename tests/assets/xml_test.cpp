// The shared XML files parse and hold what the game reads from them: nine menu positions
// (ids 1 to 9 once each, inside the main background, a visible scale) and a default catalogue
// with the carousel's two banners and at least one section with an icon.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"

namespace tests::assets {
namespace {

void checkMenuPositions(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.child("menuButtonsPos");
    ASSERT_TRUE(root) << "no <menuButtonsPos> root";
    int bgW = 0, bgH = 0;
    if (SDL_Surface* bg = IMG_Load(assetPath("bg_main.jpg").c_str())) {
        bgW = bg->w, bgH = bg->h;
        SDL_FreeSurface(bg);
    }
    std::set<int> ids;
    int entries = 0;
    for (pugi::xml_node key : root.children("key")) {
        ++entries;
        const int id = key.attribute("id").as_int(0);
        SCOPED_TRACE("key " + std::to_string(id));
        EXPECT_TRUE(ids.insert(id).second) << "id given twice";
        EXPECT_TRUE(id >= 1 && id <= 9);
        const int x = key.child("xValue").text().as_int(-1);
        const int y = key.child("yValue").text().as_int(-1);
        EXPECT_GT(key.child("scale").text().as_float(0), 0.f) << "an invisible button";
        EXPECT_TRUE(key.child("xValue") && key.child("yValue"));
        if (bgW > 0) {
            EXPECT_TRUE(x >= 0 && x <= bgW) << x;
            EXPECT_TRUE(y >= 0 && y <= bgH) << y;
        }
    }
    EXPECT_EQ(entries, 9);
}

void checkCatalogue(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.child("listStoreDataRoot");
    ASSERT_TRUE(root) << "no <listStoreDataRoot> root";
    EXPECT_GE(root.select_nodes(".//arrayBanners/bannerItem").size(), 2u);
    EXPECT_GE(root.select_nodes(".//arraySections/sectionItem//iconItem").size(), 1u);
    for (pugi::xpath_node item : root.select_nodes(".//bannerItem | .//iconItem")) {
        EXPECT_STRNE(item.node().child("img").text().get(), "");
        EXPECT_STRNE(item.node().child("link_Android").text().get(), "");
    }
}

TEST(XmlFiles, EverySharedXmlFileParsesAndHoldsWhatTheGameReads) {
    checkEveryBuiltRow(builtOrNeededRows({"xml"}), [](const AssetRow& row) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file(assetPath(row.name).c_str());
        ASSERT_TRUE(parsed) << parsed.description();
        if (row.name == "MenuButtonsPos.xml") checkMenuPositions(doc);
        if (row.name == "list_store_default.xml") checkCatalogue(doc);
    });
}

}  // namespace
}  // namespace tests::assets
