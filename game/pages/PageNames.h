// The engine and framework names every page of the game writes its timelines and buttons
// with, declared once for the pages' own sources. Included only by .cpp files of this folder,
// so the names reach no one else.
#pragma once

#include "KOVAS/touch/KOVAS_Selector.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseCurve.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Geometry.h"

namespace game {

using engine::actions::ActionEase;
using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::EaseCurve;
using engine::actions::Sequence;
using engine::core::Vec2;
using kovas::KOVAS_Button;
using kovas::KOVAS_selector;

}  // namespace game
