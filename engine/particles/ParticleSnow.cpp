// The snow preset's numbers. Flakes live long enough to cross the window at their slow preset
// speed; the rate keeps the total about full.
#include "engine/particles/ParticleSnow.h"

#include "engine/scene/Director.h"

namespace engine::particles {

ParticleSnow* ParticleSnow::create() {
    auto* snow = new ParticleSnow();
    return core::autoreleasedOrNull(snow, snow->initSnow());
}

bool ParticleSnow::initSnow() {
    if (!initWithTotalParticles(700)) return false;
    const core::Size& win = scene::Director::getInstance().getWinSize();
    setPosition(win.width / 2, win.height + 10);
    setPosVar({win.width / 2, 0});
    setGravity({0, -1});
    setSpeed(5);
    setSpeedVar(1);
    setAngle(-90);
    setAngleVar(5);
    setLife(45);
    setLifeVar(15);
    setEmissionRate(getTotalParticles() / getLife());
    setStartSize(10);
    setStartSizeVar(5);
    setEndSize(kStartSizeEqualToEndSize);
    setStartColor({1, 1, 1, 1});
    setStartColorVar({0, 0, 0, 0.1f});
    setEndColor({1, 1, 1, 0});
    return true;
}

}  // namespace engine::particles
