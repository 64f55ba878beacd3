// TextureCache: keys, synchronous and asynchronous loading, removal.
#include "engine/render/TextureCache.h"

#include "engine/core/FrameStats.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace engine::render {

namespace {
constexpr const char* kTag = "textures";
// Made on the first getInstance() call and deleted only by destroyInstance(), not at program exit.
// Being null is how hasInstance() can answer without making a cache.
TextureCache* g_cache = nullptr;
}  // namespace

TextureCache& TextureCache::getInstance() {
    if (!g_cache) g_cache = new TextureCache();
    return *g_cache;
}

bool TextureCache::hasInstance() {
    return g_cache != nullptr;
}

void TextureCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

TextureCache::TextureCache() = default;

// Completions already queued on the main thread see *alive_ go false and return without touching
// the cache or calling back. Jobs still waiting are dropped, so their callbacks do not run either.
// The join waits for a decode in progress, since the worker uses this object's members until it
// leaves its loop.
TextureCache::~TextureCache() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot test its wait condition, miss the change and
        // then sleep through the notify, which would hang the join.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// An exact key wins before any file search, so a picture made in memory is found even when no file
// has its name.
std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) return name;
    return storage::FileUtils::getInstance().fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    // A picture the game made in memory is found by its key, as a file is by its name.
    if (auto made = textures_.find(file); made != textures_.end()) return made->second.get();
    std::string path = storage::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        core::logWarning(core::LogCode::AssetMissing, kTag, "no picture named " + file);
        return nullptr;
    }
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    core::FrameStats::shared().note("picture:" + file);
    Image image;
    if (!image.initWithFile(path)) return nullptr;
    Texture2D* texture = Texture2D::createFromDecodedFile(std::move(image), path);
    // Only a texture that was made is stored, so a failed load leaves no entry and the next call
    // tries the file again.
    if (texture) textures_.emplace(path, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    // Made without a source path, so hasSourceFile() is false and removeUnusedTextures() leaves it
    // in place.
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture) textures_.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image&& image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (texture) textures_.emplace(key, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, LoadedCallback callback) {
    std::string path = storage::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        core::logWarning(core::LogCode::AssetMissing, kTag, "no picture named " + file);
        // Posted rather than called here, so a missing file also answers later and the callback
        // does not run inside addImageAsync().
        core::MainThreadQueue::shared().post([callback] { callback(nullptr); });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, std::move(callback)});
        // The thread starts with the first request. It may run at once, but it needs mutex_, so it
        // finds the job already queued.
        if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop. Otherwise waitForAsyncLoads() could see an empty
            // queue while this job is still being decoded.
            decoding_ = true;
        }
        auto image = std::make_shared<Image>();
        image->initWithFile(job.path);
        // Posted before decoding_ is cleared below, so whoever waitForAsyncLoads() releases finds
        // the completion already queued. The image is held by a shared pointer, so copying the
        // closure does not copy pixels.
        core::MainThreadQueue::shared().post(
            [this, alive = alive_, image, path = job.path, callback = std::move(job.callback)] {
                if (!*alive) return;
                Texture2D* texture = nullptr;
                auto it = textures_.find(path);
                // The same path may have been loaded since the request, by addImage() or an
                // earlier job. The texture already stored is then handed out and this decode is
                // thrown away.
                if (it != textures_.end()) {
                    texture = it->second.get();
                } else if (!image->isEmpty()) {
                    texture = Texture2D::createFromDecodedFile(std::move(*image), path);
                    if (texture) textures_.emplace(path, texture);
                }
                callback(texture);
            });
        {
            std::lock_guard lock(mutex_);
            decoding_ = false;
        }
        idle_.notify_all();
    }
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !decoding_); });
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(keyFor(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

std::size_t TextureCache::removeUnusedTextures() {
    std::size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. Without a source file the picture could not
        // be read again, so it stays even when nobody else holds it.
        if (it->second->getReferenceCount() == 1 && it->second->hasSourceFile()) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace engine::render
