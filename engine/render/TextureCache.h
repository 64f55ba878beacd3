// Textures by key, so that every sprite of a picture shares one upload. Keys are full paths
// for files (found along the FileUtils search path, absolute names as they are) and any string
// for images added by the game ("texmask_3"). Lookups and removals accept either the key or a
// name that resolves to it. Asynchronous loads decode on one worker thread and upload and call
// back on the main thread. Main thread only, apart from that worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine::render {

class Image;

class TextureCache {
  public:
    using LoadedCallback = std::function<void(Texture2D*)>;

    static TextureCache& getInstance();
    static bool hasInstance();
    // Drops every texture and stops the worker; before the GL context goes.
    static void destroyInstance();

    // The texture of a file, or of an image added under the key `file`. Null, with
    // AssetMissing or AssetDecodeFailed logged, when the picture cannot be had.
    Texture2D* addImage(const std::string& file);
    // A texture of `image` under `key`; an existing texture under that key is returned as is.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The same, taking the image over instead of copying it.
    Texture2D* addImage(Image&& image, const std::string& key);
    // The callback runs on the main thread (through MainThreadQueue) with the texture, or
    // null when the file could not be decoded.
    void addImageAsync(const std::string& file, LoadedCallback callback);
    // Blocks until the worker has decoded everything asked of it so far and queued the
    // completions, which the next frame runs. The test harness waits here before each frame,
    // so a picture asked for in one frame arrives in the next on the manual clock.
    void waitForAsyncLoads();

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops the pictures read from files that nothing but the cache holds any more; a later
    // addImage reads them again. Pictures made in memory stay. Gives how many went.
    std::size_t removeUnusedTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

  private:
    struct Job {
        std::string path;
        LoadedCallback callback;
    };

    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& name) const;
    void workerLoop();

    std::unordered_map<std::string, core::RefPtr<Texture2D>> textures_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool decoding_ = false;
    bool stopping_ = false;
    std::thread worker_;
    // Shared with queued completions, which must not touch a cache that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::render
