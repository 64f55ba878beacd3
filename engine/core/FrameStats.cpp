// FrameStats: the per-frame timings and their percentiles, and the resident-memory sampling.
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ctime>

#if defined(__linux__)
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; its header does not ship with every compiler package.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine::core {

namespace {

// Set while the program starts, before main().
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

// Reading the resident set costs a file read, so it is sampled every few frames; a page's
// first frame and its build are always sampled.
constexpr unsigned long long kResidentSampleEvery = 15;

// Gives this process's resident memory in bytes, or 0 where it cannot be read: off Linux, or when
// the file fails to open or parse. endFrame only takes a maximum, so a 0 leaves the recorded peak
// as it was.
std::size_t residentBytes() {
#if defined(__linux__)
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long size = 0, resident = 0;
    // The file counts in pages, and its second number is the resident set. With 4096-byte pages,
    // 2560 pages come to 10485760 bytes, which is 10 MB in the report.
    const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
    std::fclose(file);
    return read ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
#else
    return 0;
#endif
}

// What the allocator has handed out and not taken back: our own objects, decoded pictures
// and, on a software GPU, the driver's copies of the textures.
std::size_t heapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator replaces the C library's, whose counts then stay at zero.
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// What the allocator holds for later without anything in it.
std::size_t heapFreeBytes() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

float millisecondsBetween(double from, double to) {
    return static_cast<float>(to - from);
}

float millisecondsBetween(std::chrono::steady_clock::time_point from,
                          std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<float, std::milli>(to - from).count();
}

// Nearest-rank percentile of an unsorted copy.
float percentile(std::vector<float> values, double fraction) {
    if (values.empty()) return 0.f;
    // Truncation picks the index: 10 values at 0.95 give 9.5, so index 9, the largest; 4 values at
    // 0.5 give index 2, the third smallest.
    std::size_t rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
    // A fraction of 1.0 would otherwise index one past the end.
    rank = std::min(rank, values.size() - 1);
    // Only the element at this rank has to be in its sorted place, so a full sort is not needed.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

// The format must take exactly three floating-point values, filled in the order median, 95th
// percentile, maximum. An empty list prints zeros.
std::string spread(const std::vector<float>& values, const char* format) {
    char text[96];
    const float max = values.empty() ? 0.f : *std::max_element(values.begin(), values.end());
    std::snprintf(text, sizeof text, format, percentile(values, 0.5), percentile(values, 0.95),
                  max);
    return text;
}

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

FrameStats& FrameStats::shared() {
    static FrameStats stats;
    return stats;
}

void FrameStats::reset() {
    pages_.clear();
    peak_ = {};
    frameCount_ = 0;
    firstFrameMs_ = -1.f;
}

void FrameStats::presented() {
    if (enabled_ && firstFrameMs_ < 0.f)
        firstFrameMs_ = millisecondsBetween(g_programStart, std::chrono::steady_clock::now());
}

void FrameStats::note(const std::string& what) {
    if (!enabled_) return;
    // A frame that decodes a whole sheet of pictures names the first few. The report is
    // space-separated fields, so a space in a file name must not start a new one.
    if (doing_.size() >= 160) return;
    if (!doing_.empty()) doing_ += ',';
    for (char c : what)
        doing_ += c == ' ' ? '_' : c;
}

void FrameStats::beginFrame() {
    start_ = updated_ = cpuNow();
    submitMs_ = 0.f;
    doing_.clear();
}

void FrameStats::endUpdate() {
    updated_ = cpuNow();
}

void FrameStats::beginSubmit() {
    submitStart_ = cpuNow();
}

void FrameStats::endSubmit() {
    submitMs_ += millisecondsBetween(submitStart_, cpuNow());
}

void FrameStats::endFrame(const std::string& page, const std::string& builtPage, bool drawn,
                          unsigned drawCalls, std::size_t textureBytes) {
    const TimePoint end = cpuNow();
    const bool pageBuilt = !builtPage.empty();
    auto [found, isNew] = pages_.try_emplace(pageBuilt ? builtPage : page);
    Page& record = found->second;
    if (isNew || pageBuilt || frameCount_ % kResidentSampleEvery == 0) {
        const std::size_t resident = residentBytes();
        record.peakResident = std::max(record.peakResident, resident);
        if (resident > peak_.resident)
            peak_ = {resident, heapBytes(), heapFreeBytes(), textureBytes,
                     pageBuilt ? builtPage : page};
    }
    record.peakTexture = std::max(record.peakTexture, textureBytes);
    ++frameCount_;
    if (pageBuilt) {
        record.builds.push_back(millisecondsBetween(start_, end));
        return;
    }
    ++record.frames;
    const float work = millisecondsBetween(start_, end);
    if (work > record.worstMs) {
        record.worstMs = work;
        // Without a note, the part of the frame that took longest.
        const float update = millisecondsBetween(start_, updated_);
        const float prepare = work - update - submitMs_;
        record.worstDoing = !doing_.empty()                            ? doing_
                            : update >= prepare && update >= submitMs_ ? "update"
                            : prepare >= submitMs_                     ? "prepare"
                                                                       : "submit";
    }
    record.update.push_back(millisecondsBetween(start_, updated_));
    record.prepare.push_back(std::max(0.f, millisecondsBetween(updated_, end) - submitMs_));
    record.submit.push_back(submitMs_);
    record.work.push_back(work);
    record.drawCalls.push_back(drawn ? static_cast<float>(drawCalls) : 0.f);
    if (drawn) ++record.drawn;
}

std::string FrameStats::report() const {
    std::string out;
    for (const auto& [name, page] : pages_) {
        if (page.frames == 0) continue;
        char head[160];
        std::snprintf(head, sizeof head, "stats page=%s frames=%zu drawn=%zu", name.c_str(),
                      page.frames, page.drawn);
        char tail[96];
        std::snprintf(tail, sizeof tail, " peak_rss_mb=%.1f peak_texture_mb=%.1f\n",
                      megabytes(page.peakResident), megabytes(page.peakTexture));
        out += head;
        out += " update_ms=" + spread(page.update, "%.3f/%.3f/%.3f");
        out += " prepare_ms=" + spread(page.prepare, "%.3f/%.3f/%.3f");
        out += " submit_ms=" + spread(page.submit, "%.3f/%.3f/%.3f");
        out += " work_ms=" + spread(page.work, "%.3f/%.3f/%.3f");
        out += " draw_calls=" + spread(page.drawCalls, "%.0f/%.0f/%.0f");
        out += tail;
    }
    for (const auto& [name, page] : pages_) {
        if (page.frames == 0) continue;
        char line[128];
        std::snprintf(line, sizeof line, "stats worst page=%s ms=%.3f doing=", name.c_str(),
                      page.worstMs);
        out += line + page.worstDoing + "\n";
    }
    for (const auto& [name, page] : pages_) {
        if (page.builds.empty()) continue;
        char line[128];
        std::snprintf(line, sizeof line, "stats build page=%s builds=%zu ms=", name.c_str(),
                      page.builds.size());
        out += line + spread(page.builds, "%.1f/%.1f/%.1f") + "\n";
    }
    if (peak_.resident > 0) {
        char line[224];
        std::snprintf(line, sizeof line,
                      "stats peak rss_mb=%.1f page=%s heap_mb=%.1f heap_free_mb=%.1f "
                      "texture_mb=%.1f other_mb=%.1f\n",
                      megabytes(peak_.resident), peak_.page.c_str(), megabytes(peak_.heap),
                      megabytes(peak_.heapFree), megabytes(peak_.texture),
                      megabytes(peak_.resident > peak_.heap + peak_.heapFree
                                    ? peak_.resident - peak_.heap - peak_.heapFree
                                    : 0));
        out += line;
    }
    if (firstFrameMs_ >= 0.f) {
        char line[64];
        std::snprintf(line, sizeof line, "stats first_frame_ms=%.1f\n", firstFrameMs_);
        out += line;
    }
    return out;
}

}  // namespace engine::core
