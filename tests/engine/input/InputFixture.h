// A running scene on the manual clock plus helpers that feed touches and keys through the
// director's event queue, and listeners that write what they receive into one shared log.
#pragma once

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace inputtest {

using engine::core::Vec2;
using engine::input::EventDispatcher;
using engine::input::EventListenerKeyboard;
using engine::input::EventListenerTouchOneByOne;
using engine::input::InputEvent;
using engine::input::Touch;
using Type = engine::input::InputEvent::Type;

class InputFixture : public testsupport::EngineFixture {
  protected:
    EventDispatcher& dispatcher() {
        return engine::scene::Director::getInstance().getEventDispatcher();
    }

    // Queues one event; it is delivered at the start of the next frame.
    void push(Type type, int id, Vec2 at = {}) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.location = at;
        engine::scene::Director::getInstance().getEventQueue().push(e);
    }
    void pushKey(Type type, int keyCode) {
        InputEvent e;
        e.type = type;
        e.keyCode = keyCode;
        engine::scene::Director::getInstance().getEventQueue().push(e);
    }
    // One event, delivered by one frame.
    void send(Type type, int id, Vec2 at = {}) {
        push(type, id, at);
        step();
    }
    void tap(int id = 0, Vec2 at = {}) {
        push(Type::TouchBegan, id, at);
        push(Type::TouchEnded, id, at);
        step();
    }

    // Logs "name:began:id" and so on; claims on began when `claims`.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims = true,
                                         bool swallows = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](Touch* t) {
            record(name, "began", t);
            return claims;
        };
        l->onTouchMoved = [this, name](Touch* t) { record(name, "moved", t); };
        l->onTouchEnded = [this, name](Touch* t) { record(name, "ended", t); };
        l->onTouchCancelled = [this, name](Touch* t) { record(name, "cancelled", t); };
        return l;
    }

    EventListenerKeyboard* keyRecorder(const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](int code) {
            log_.push_back(name + ":pressed:" + std::to_string(code));
        };
        l->onKeyReleased = [this, name](int code) {
            log_.push_back(name + ":released:" + std::to_string(code));
        };
        return l;
    }

    // The names that received `phase`, in the order they received it.
    std::vector<std::string> who(const std::string& phase) const {
        std::vector<std::string> out;
        for (const auto& line : log_) {
            auto first = line.find(':');
            auto second = line.find(':', first + 1);
            if (line.substr(first + 1, second - first - 1) == phase)
                out.push_back(line.substr(0, first));
        }
        return out;
    }

    void record(const std::string& name, const char* phase, const Touch* t) {
        log_.push_back(name + ":" + phase + ":" + std::to_string(t->getID()));
    }

    std::vector<std::string> log_;
};

}  // namespace inputtest
