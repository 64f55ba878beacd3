// What an edit box tells its owner while it is being typed in.
#pragma once

#include <string>

namespace engine::ui {

class EditBox;

class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    // The keyboard's done key; editing has ended just before.
    virtual void editBoxReturn(EditBox* box) = 0;
};

}  // namespace engine::ui
