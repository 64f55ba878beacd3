// The settings file as a player's folder may hold it: loaded from disk, where a damaged one is
// set aside.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/storage/SettingsStore.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = fuzz::scratchFolder() + "settings/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path =
        fuzz::writeScratchFile("settings/settings.json", fuzz::asText(data, size));
    {
        engine::storage::SettingsStore store(path);
        store.getBool("sound", true);
    }
    return 0;
}
