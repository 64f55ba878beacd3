// What a scroll view tells its owner: the content has moved (by a finger, inertia, a bounce
// or a call).
#pragma once

namespace engine::ui {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

}  // namespace engine::ui
