// The main page's more-games tab with what the promotion feed kept from an earlier run: its
// pictures in turn, and the placeholder when a picture is gone.
#include "tests/game/mainpage/MainPageFixture.h"

#include <filesystem>

#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace mainpage_test {
namespace {

using engine::storage::SettingsStore;

void keepPicture(const std::string& name, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(90 * height * 4), 180);
    engine::render::Image image;
    image.initWithRawData(rgba.data(), 90, height);
    ASSERT_TRUE(image.saveToFile(kovas::KOVAS_PromotionCache::folder() + name,
                                 engine::render::Image::Format::Png));
}

std::string advItem(const std::string& name) {
    return "<advItem><id>1</id><name>" + name + "</name><img>https://feed.example/" + name +
           ".png</img><link_Android>market://details?id=" + name + "</link_Android></advItem>";
}

class MainPageFeedTest : public MainPageTest {
  protected:
    void TearDown() override {
        kovas::KOVAS_AdvManager::sharedInstance()->setListAdv({});
        SettingsStore::getInstance().open(previousSettings_);
        MainPageTest::TearDown();
    }

    // What an earlier run left: the stored list, its pictures and its version.
    void keepFeed() {
        previousSettings_ = SettingsStore::getInstance().getFilePath();
        const std::string folder = engine::storage::FileUtils::getInstance().getWritablePath();
        SettingsStore::getInstance().open(folder + "settings.json");
        ASSERT_TRUE(engine::storage::atomicWrite(
            folder + "list_adv.xml", "<listAdvRoot><check>4</check><arrayAdv>" + advItem("tall") +
                                         advItem("flat") + "</arrayAdv></listAdvRoot>"));
        keepPicture("tall.png", 60);
        keepPicture("flat.png", 30);
        SettingsStore::getInstance().setInt("DATACHECK_FILE_ADV", 4);
    }

    float shownHeight() const {
        auto* holder = mainPage()->getAdvPlaceholder();
        if (!holder || holder->getChildrenCount() != 1) return -1.f;
        return holder->getChildren().front()->getContentSize().height;
    }

    std::string previousSettings_;
};

TEST_F(MainPageFeedTest, TheMoreGamesTabShowsTheKeptPicturesInTurn) {
    start({1280.f, 800.f});
    keepFeed();
    bridge_->connection = 0;  // a start without the network
    kovas::KOVAS_AdvManager::sharedInstance()->loadKOVAS_Adv();
    ASSERT_NE(runMainPage(), nullptr);

    // The page's 18-second timer calls the same step; the placeholder is 90 high, and a kept
    // picture that went missing brings it back.
    EXPECT_EQ(shownHeight(), 60.f);
    const float turns[] = {30.f, 60.f, 90.f};
    for (float height : turns) {
        SCOPED_TRACE(height);
        if (height == 90.f)
            std::filesystem::remove(kovas::KOVAS_PromotionCache::folder() + "flat.png");
        mainPage()->updateAndReplaceAdv(0.f);
        EXPECT_EQ(shownHeight(), height);
    }
}

}  // namespace
}  // namespace mainpage_test
