// A gravity-driven particle emitter node: particles are born at the node's origin plus a
// random offset inside the position variance, fly off at a random angle and speed, are pulled
// by the gravity, and change size and colour over a random life. Everything is in the node's
// own space, so moving the node moves its particles. It advances in update() on the frame
// clock (only while on stage) and draws every live particle as one quad of its texture, which
// the renderer batches into a single draw call.
//
// Randomness comes from a private generator seeded with a fixed number when the system is
// made, so a run is the same every time and the C library's generator, which the game seeds
// for itself, is never drawn from or reseeded.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine::particles {

struct Particle {
    core::Vec2 position;
    core::Vec2 velocity;
    float size = 0.f;
    float deltaSize = 0.f;  // per second
    core::Color4F color;
    core::Color4F deltaColor;  // per second
    float timeToLive = 0.f;    // seconds left, never negative
};

class ParticleSystem : public scene::Node {
  public:
    // The end size of a particle that keeps its start size.
    static constexpr float kStartSizeEqualToEndSize = -1.f;

    static ParticleSystem* create(unsigned totalParticles);

    // The most particles alive at once; fewer drops the youngest ones at once.
    void setTotalParticles(unsigned total);
    unsigned getTotalParticles() const { return totalParticles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    // Seconds. A variance larger than the life makes some lives come out at 0: those
    // particles are born and gone in the same step.
    void setLife(float life) { life_ = life; }
    float getLife() const { return life_; }
    void setLifeVar(float var) { lifeVar_ = var; }
    float getLifeVar() const { return lifeVar_; }
    // Particles born per second.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }

    // Points per second squared; takes effect on every live particle from the next step.
    void setGravity(const core::Vec2& gravity) { gravity_ = gravity; }
    const core::Vec2& getGravity() const { return gravity_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float var) { speedVar_ = var; }
    float getSpeedVar() const { return speedVar_; }
    // Degrees, counter-clockwise from +x: -90 is straight down.
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    // Half-extents of the box particles are born in, around the node's origin.
    void setPosVar(const core::Vec2& var) { posVar_ = var; }
    const core::Vec2& getPosVar() const { return posVar_; }

    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float var) { startSizeVar_ = var; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float var) { endSizeVar_ = var; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartColor(const core::Color4F& color) { startColor_ = color; }
    const core::Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const core::Color4F& var) { startColorVar_ = var; }
    const core::Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const core::Color4F& color) { endColor_ = color; }
    const core::Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const core::Color4F& var) { endColorVar_ = var; }
    const core::Color4F& getEndColorVar() const { return endColorVar_; }

    // Null draws plain squares. The blend follows the texture.
    void setTexture(render::Texture2D* texture);
    render::Texture2D* getTexture() const { return texture_.get(); }

    // Stops emitting; live particles run out their lives.
    void stopSystem() { active_ = false; }
    // Drops every particle and emits again from nothing.
    void resetSystem();
    bool isActive() const { return active_; }

    void update(float dt) override;
    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    ParticleSystem() = default;
    bool initWithTotalParticles(unsigned total);

  private:
    void emit();
    // Uniform in [-1, 1].
    float random11();

    std::vector<Particle> particles_;
    unsigned totalParticles_ = 0;
    float emitCounter_ = 0.f;
    bool active_ = true;

    float life_ = 1.f, lifeVar_ = 0.f;
    float emissionRate_ = 0.f;
    core::Vec2 gravity_;
    float speed_ = 0.f, speedVar_ = 0.f;
    float angle_ = 0.f, angleVar_ = 0.f;
    core::Vec2 posVar_;
    float startSize_ = 1.f, startSizeVar_ = 0.f;
    float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0.f;
    core::Color4F startColor_, startColorVar_{0, 0, 0, 0};
    core::Color4F endColor_, endColorVar_{0, 0, 0, 0};

    core::RefPtr<render::Texture2D> texture_;
    std::minstd_rand random_{0x5EED5};
};

}  // namespace engine::particles
