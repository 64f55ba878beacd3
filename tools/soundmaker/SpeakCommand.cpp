// Spoken words: espeak-ng renders the text to a temporary WAV, which is trimmed of its silent
// ends, resampled to the mix rate and placed like any other event.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tools/soundmaker/Biquad.h"
#include "tools/soundmaker/Commands.h"
#include "tools/soundmaker/Envelope.h"
#include "tools/soundmaker/WavFile.h"

extern char** environ;

namespace tools::soundmaker {
namespace {

// Removes the WAV however speaking ends.
class TemporaryWav {
  public:
    TemporaryWav() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "soundmaker-XXXXXX.wav").string();
        int fd = mkstemps(pattern.data(), 4);
        if (fd < 0) throw std::runtime_error("cannot create a temporary file for speech");
        close(fd);
        path_ = pattern;
    }
    ~TemporaryWav() { std::filesystem::remove(path_); }
    TemporaryWav(const TemporaryWav&) = delete;
    TemporaryWav& operator=(const TemporaryWav&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void runEspeak(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error(std::string("cannot run ") + argv[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("espeak-ng failed");
}

// Trims silence so at= places the first syllable. The threshold sits at -60 dBFS and the end
// keeps 90 ms, so the soft ends of words ("farm", "woods") are not cut.
std::vector<float> trimmed(const std::vector<float>& samples, int rate) {
    constexpr float kThreshold = 0.001f;
    auto loud = [](float v) { return std::abs(v) > kThreshold; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    if (first >= last) throw std::runtime_error("espeak-ng produced silence");
    long lead = rate / 100, tail = rate * 9 / 100;
    long begin = std::max(0L, static_cast<long>(first - samples.begin()) - lead);
    long end = std::min(static_cast<long>(samples.size()),
                        static_cast<long>(last - samples.begin()) + tail);
    return {samples.begin() + begin, samples.begin() + end};
}

// Catmull-Rom interpolation to the mix rate, then a low-pass below the source's Nyquist
// frequency to take away the images interpolation leaves.
std::vector<float> resampled(const std::vector<float>& in, int rate) {
    double step = static_cast<double>(rate) / kSampleRate;
    std::vector<float> out(static_cast<size_t>(in.size() / step));
    auto at = [&](long i) { return in[std::clamp(i, 0L, static_cast<long>(in.size()) - 1)]; };
    for (size_t n = 0; n < out.size(); ++n) {
        double position = n * step;
        long i = static_cast<long>(position);
        float t = static_cast<float>(position - i);
        float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        out[n] = p1 + 0.5f * t *
                          (p2 - p0 +
                           t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    }
    if (rate < kSampleRate) {
        Biquad first(FilterKind::LowPass, 0.45 * rate, 0.54);
        Biquad second(FilterKind::LowPass, 0.45 * rate, 1.31);
        for (float& v : out)
            v = second.process(first.process(v));
    }
    return out;
}

}  // namespace

void addSpeech(Params& params, Mix& mix) {
    std::string text = params.requiredText("text");
    std::string voice = params.text("voice", "en+f3");
    int pitch = static_cast<int>(params.number("pitch", 60, 0, 99));
    int speed = static_cast<int>(params.number("speed", 150, 80, 450));
    Placement placement = Placement::read(params);
    params.finish();
    TemporaryWav wav;
    runEspeak({ESPEAK_NG_PROGRAM, "-w", wav.path(), "-v", voice, "-p", std::to_string(pitch), "-s",
               std::to_string(speed), "--", text});
    WavFile speech = WavFile::load(wav.path());
    std::vector<float> out =
        resampled(trimmed(speech.samples, speech.sampleRate), speech.sampleRate);
    // The trim cuts mid-breath; short fades keep those cuts from clicking.
    Envelope edges(0.005, 0, 1, 0.01);
    double hold = static_cast<double>(out.size()) / kSampleRate - 0.01;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] =
            static_cast<float>(out[i] * edges.level(static_cast<double>(i) / kSampleRate, hold));
    }
    placement.add(mix, out);
}

}  // namespace tools::soundmaker
