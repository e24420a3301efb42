#pragma once
// BackLeaves: a mode the Escape key (a phone's back button) leaves when no overlay lies above it,
// as the picture mode does. EscapeKey finds it on any shown object.
namespace game {

class BackLeaves {
   public:
    virtual bool modeOn() const = 0;
    virtual void leaveMode() = 0;

   protected:
    ~BackLeaves() = default;
};

}  // namespace game
