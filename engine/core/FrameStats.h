// Per-page figures of the frame loop, kept only when switched on (the desktop's --stats): our
// own work per frame (the main thread's CPU time) split into update, draw preparation and GL
// submission, draw calls, and
// the peaks of resident and texture memory, plus the time each page took to build. The
// director feeds it; nothing else times frames. Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine::core {

class FrameStats {
  public:
    static FrameStats& shared();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Forgets every figure kept so far.
    void reset();

    // --- Fed by the director, in this order, once per frame ---------------------------------
    void beginFrame();
    // Ends the update part (input, timers, actions, queued work, a page change); what follows
    // is draw preparation (the visit that queues quads) except the GL submission, which is
    // bracketed by these two (clearing the window, executing the queue).
    void endUpdate();
    void beginSubmit();
    void endSubmit();
    // `drawn` is false for a frame that had nothing new to show. A frame in which a page
    // arrived (`builtPage` names it, else empty) is that page's build, from the closing
    // curtain to its first picture, and is kept apart from the ordinary frames of `page`.
    void endFrame(const std::string& page, const std::string& builtPage, bool drawn,
                  unsigned drawCalls, std::size_t textureBytes);

    // The platform showed a frame; the first is timed from the start of the program.
    void presented();

    // Names a piece of work the current frame does (a picture decoded, a skeleton read): the
    // worst frame of each page is reported with what it was doing (spaces become '_'). Costs
    // nothing while off.
    void note(const std::string& what);
    // What the frame run last noted, as the worst line gives it (empty for nothing), until the
    // next frame begins: checks that a piece of work stays off the frame read it.
    const std::string& getLastFrameNotes() const { return doing_; }

    // One line per page and one per built page, then the first frame, in the format the
    // README describes:
    //   stats page=NAME frames=N drawn=N update_ms=P50/P95/MAX prepare_ms=... submit_ms=...
    //         work_ms=... draw_calls=P50/P95/MAX peak_rss_mb=X peak_texture_mb=X
    //   stats worst page=NAME ms=X doing=WHAT
    //   stats build page=NAME builds=N ms=P50/P95/MAX
    //   stats peak rss_mb=X page=NAME heap_mb=X heap_free_mb=X texture_mb=X other_mb=X
    //   stats first_frame_ms=X
    std::string report() const;

  private:
    // Milliseconds of the main thread's own CPU time: waiting for the GPU (or for a software
    // GPU's threads) and being preempted by other programs do not count.
    using TimePoint = double;
    struct Page {
        std::size_t frames = 0;
        std::size_t drawn = 0;
        std::vector<float> update, prepare, submit, work;  // milliseconds
        std::vector<float> drawCalls;
        std::vector<float> builds;  // milliseconds
        std::size_t peakResident = 0;
        std::size_t peakTexture = 0;
        float worstMs = -1.f;
        std::string worstDoing;
    };
    // The whole run's largest resident set, and what it was made of then.
    struct Peak {
        std::size_t resident = 0, heap = 0, heapFree = 0, texture = 0;
        std::string page;
    };

    bool enabled_ = false;
    TimePoint start_ = 0, updated_ = 0, submitStart_ = 0;
    float submitMs_ = 0.f;
    unsigned long long frameCount_ = 0;
    float firstFrameMs_ = -1.f;
    std::map<std::string, Page> pages_;
    Peak peak_;
    std::string doing_;
};

}  // namespace engine::core
