// Build settings of the parental gate. The promotion configuration switches the gate's
// simplified form on by sending this six-digit code as its configCode; any other code keeps the
// normal form. Choose another code at configure time without touching the code, for example
//     cmake -DCMAKE_CXX_FLAGS='-DQUINTARO_KIDS_CONTROL_SIMPLIFICATION_CODE=731905'
// and put the same number in the configuration document the promotion server hands out.
#pragma once

#ifndef QUINTARO_KIDS_CONTROL_SIMPLIFICATION_CODE
#define QUINTARO_KIDS_CONTROL_SIMPLIFICATION_CODE 482916
#endif

namespace kovas::build {

inline constexpr int kKidsControlSimplificationCode = QUINTARO_KIDS_CONTROL_SIMPLIFICATION_CODE;
static_assert(kKidsControlSimplificationCode >= 100000 && kKidsControlSimplificationCode <= 999999,
              "the simplification code is a six-digit number");

}  // namespace kovas::build
