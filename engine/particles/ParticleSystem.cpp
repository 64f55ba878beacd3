// Emission on a fixed interval, ageing and motion per step, and the batch of quads.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RedrawRequest.h"
#include "engine/render/PremultipliedAlpha.h"
#include "engine/render/Renderer.h"

namespace engine::particles {

namespace {

// Simulates a capped pool of particles in the node's own space and draws each as a tinted quad.
// Each update() first ages and moves the living particles, then emits new ones as the time saved
// in emitCounter_ allows. emit() fixes a particle's random start values and rates of change,
// update() applies those rates, and draw() only reads the result. Initialisation must go through
// initWithTotalParticles(), which schedules the updates.
core::Color4F clamped(const core::Color4F& c) {
    auto unit = [](float v) { return std::clamp(v, 0.f, 1.f); };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

std::uint8_t toByte(float v) {
    // Rounds to the nearest byte, so 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(unsigned totalParticles) {
    auto* system = new ParticleSystem();
    return core::autoreleasedOrNull(system, system->initWithTotalParticles(totalParticles));
}

bool ParticleSystem::initWithTotalParticles(unsigned total) {
    if (!init()) return false;
    setTotalParticles(total);
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(unsigned total) {
    totalParticles_ = total;
    // Shrinking drops the particles at the end of the vector at once, whatever life they have
    // left.
    if (particles_.size() > total) particles_.resize(total);
    particles_.reserve(total);
}

void ParticleSystem::setTexture(render::Texture2D* texture) {
    texture_ = texture;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    emitCounter_ = 0.f;
    active_ = true;
}

float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(random_);
}

void ParticleSystem::update(float dt) {
    // Asked before ageing, so the step in which the last particle dies is redrawn too and clears
    // it from the screen.
    if (!particles_.empty()) core::RedrawRequest::request();
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // The last particle fills the gap and i stays put, so that one is still aged in this
            // step. Removal is cheap but does not keep the order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        // Not clamped here; toByte() limits the channels when drawing.
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        ++i;
    }

    // Leaving at a rate of zero also protects the division below.
    if (!active_ || emissionRate_ <= 0.f) return;
    const float interval = 1.f / emissionRate_;
    emitCounter_ += dt;
    // The remainder carries over: at 10 particles a second the interval is 0.1, so a step of 0.25
    // from an empty counter emits two and keeps 0.05. New particles are first aged in the next
    // step.
    while (particles_.size() < totalParticles_ && emitCounter_ >= interval) {
        core::RedrawRequest::request();
        emit();
        emitCounter_ -= interval;
    }
    // A full system waits for room instead of saving up a burst for when flakes melt.
    if (particles_.size() >= totalParticles_) emitCounter_ = std::min(emitCounter_, interval);
}

void ParticleSystem::emit() {
    Particle p;
    // The variance reaches both ways: a life of 45 with a variance of 15 gives 30 to 60 seconds.
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * random11());
    p.position = {posVar_.x * random11(), posVar_.y * random11()};
    float angle = core::degreesToRadians(angle_ + angleVar_ * random11());
    float speed = speed_ + speedVar_ * random11();
    p.velocity = core::Vec2(std::cos(angle), std::sin(angle)) * speed;

    float startSize = std::max(0.f, startSize_ + startSizeVar_ * random11());
    // The sentinel reuses the start size already drawn, so the particle keeps its size and the end
    // variance is ignored.
    float endSize = endSize_ == kStartSizeEqualToEndSize
                        ? startSize
                        : std::max(0.f, endSize_ + endSizeVar_ * random11());
    auto varied = [this](const core::Color4F& c, const core::Color4F& var) {
        // Each channel draws its own random number, so a variance on several channels shifts the
        // hue as well as the brightness.
        return clamped({c.r + var.r * random11(), c.g + var.g * random11(),
                        c.b + var.b * random11(), c.a + var.a * random11()});
    };
    core::Color4F start = varied(startColor_, startColorVar_);
    core::Color4F end = varied(endColor_, endColorVar_);

    // A particle with no life changes nothing: it is gone at the next step.
    float perSecond = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;
    p.size = startSize;
    // Rates are per second of this particle's life: growing from 10 to 20 over 2 seconds gives 5.
    p.deltaSize = (endSize - startSize) * perSecond;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                    (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};
    particles_.push_back(p);
}

void ParticleSystem::draw(render::Renderer& renderer, const core::Mat4& transform, std::uint32_t) {
    if (particles_.empty()) return;
    // Without a texture the particles are plain coloured squares.
    render::Texture2D* texture = texture_ ? texture_.get() : renderer.getWhiteTexture();
    const core::Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (const Particle& p : particles_) {
        // The position is the quad's centre: size 10 at the origin spans -5 to 5 on both axes.
        float half = p.size / 2.f;
        render::LocalQuad quad = render::LocalQuad::make(
            {p.position.x - half, p.position.y - half, p.size, p.size}, 0.f, 1.f, 1.f, 0.f);
        // The node's tint scales each channel: 0.5 under a tint of 128 gives 64.
        core::Color3B rgb{toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                          toByte(p.color.b * tint.b / 255.f)};
        core::Color4B color = render::vertexColorFor(rgb, toByte(p.color.a * opacity),
                                                     texture->hasPremultipliedAlpha());
        renderer.addQuad(texture, texture->getDefaultBlendFunc(), nullptr, quad, transform, color);
    }
}

}  // namespace engine::particles
