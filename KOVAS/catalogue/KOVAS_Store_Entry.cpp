// Loading a catalogue entry's picture from the assets or the promotion cache, and fitting its
// title.
#include "KOVAS/catalogue/KOVAS_Store_Entry.h"

#include <algorithm>
#include <vector>

#include "KOVAS/promotion/KOVAS_PromotionCache.h"
#include "KOVAS/widgets/KOVAS_KidsControlButton2.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

// Finds the picture file behind a catalogue entry, makes a button from it, and shortens captions
// on character boundaries. Both ways of shortening rely on one table of UTF-8 character starts, so
// a multi-byte letter is kept or dropped whole. Cutting by count comes first and needs no label;
// fitting by width works on a finished label and strips the dots of an earlier cut, so they are
// not doubled.
constexpr const char* kEllipsis = "...";

// Byte offsets where the UTF-8 characters of `text` start, and its length at the end.
std::vector<std::size_t> characterStarts(const std::string& text) {
    // The closing entry makes the table one longer than the number of characters: "aé" is three
    // bytes and gives {0, 1, 3}, an empty text gives {0}. Callers can therefore subtract one from
    // its size without underflow.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

}  // namespace

std::string KOVAS_Store_Entry::pictureOf(const KOVAS_Store_Config::Item& item, bool usingDefault) {
    if (usingDefault) return item.getDataImageUrl();
    const std::string name = KOVAS_PromotionCache::catalogueFileName(item.getDataImageUrl());
    if (name.empty() || !KOVAS_PromotionCache::hasPicture(name)) return {};
    return KOVAS_PromotionCache::folder() + name;
}

KOVAS_KidsControlButton2* KOVAS_Store_Entry::createButton(const KOVAS_Store_Config::Item& item,
                                                          bool usingDefault, const char* logTag) {
    const std::string picture = pictureOf(item, usingDefault);
    KOVAS_KidsControlButton2* button =
        picture.empty() ? nullptr : KOVAS_KidsControlButton2::create(picture);
    if (button) return button;
    engine::core::logWarning(
        engine::core::LogCode::AssetMissing, logTag,
        "no picture for " + item.getDataName() + ": " + item.getDataImageUrl() + " (left out)");
    auto& settings = engine::storage::SettingsStore::getInstance();
    settings.setInt("DATACHECK_FILE_STORE", 0);
    settings.flush();
    return nullptr;
}

std::string KOVAS_Store_Entry::cutTitle(const std::string& title, std::size_t keep,
                                        std::size_t longest) {
    const std::vector<std::size_t> starts = characterStarts(title);
    const std::size_t count = starts.size() - 1;
    if (count <= longest) return title;
    // With keep 13 and longest 16, a title of 17 characters becomes 13 plus three dots. Titles of
    // 14 to 16 stay whole, as a cut would save no room.
    return title.substr(0, starts[std::min(keep, count)]) + kEllipsis;
}

KOVAS_LabelTTF* KOVAS_Store_Entry::createTitle(const std::string& text, float size) {
    KOVAS_LabelTTF* label = KOVAS_LabelTTF::create(text, _csFont::text(), size, true);
    if (label) label->setTextColor({0, 0, 0, 255});
    return label;
}

void KOVAS_Store_Entry::fitTitle(KOVAS_LabelTTF* label, float width, float scale) {
    if (!label) return;
    std::string text = label->getString();
    if (text.ends_with(kEllipsis)) text.resize(text.size() - 3);
    // Each pass shortens the text, so the loop ends even when nothing fits. With four characters
    // or fewer left the text becomes empty and the label shows the dots alone, whatever their
    // width.
    while (label->getContentSize().width * scale > width && !text.empty()) {
        const std::vector<std::size_t> starts = characterStarts(text);
        const std::size_t count = starts.size() - 1;
        text.resize(starts[count > 4 ? count - 4 : 0]);
        label->setString(text + kEllipsis);
    }
}

}  // namespace kovas
