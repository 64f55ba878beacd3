// The promotion feed's documents: the first byte picks which one the rest is, the
// configuration answer as it comes off the network, or the stored promotion, banner or store
// list as the next start reads it back.
#include <cstddef>
#include <cstdint>

#include "KOVAS/promotion/KOVAS_AdvManager.h"
#include "KOVAS/promotion/KOVAS_Store_Config.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/FileUtils.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::storage::FileUtils::getInstance().setWritablePath(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto document = fuzz::asText(data + 1, size - 1);
    kovas::KOVAS_AdvManager feed;
    feed.setServerUrl("");
    switch (data[0] % 4) {
        case 0: {
            engine::net::HttpResponse answer;
            answer.succeeded = true;
            answer.statusCode = 200;
            answer.tag = "getConfig";
            answer.body = std::string(document);
            feed.onHttpRequestConfigCompleted(answer);
            break;
        }
        case 1:
            fuzz::writeScratchFile(kovas::KOVAS_AdvManager::kAdvListFile, document);
            feed.loadAdvList();
            break;
        case 2:
            fuzz::writeScratchFile(kovas::KOVAS_AdvManager::kBannerListFile, document);
            feed.loadBannerList();
            break;
        default: {
            kovas::KOVAS_Store_Config store("quintaro");
            store.deserialize(fuzz::writeScratchFile("store.xml", document));
            break;
        }
    }
    return 0;
}
