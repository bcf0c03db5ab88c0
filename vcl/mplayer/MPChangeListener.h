#pragma once
// Whoever follows a media player from outside (the desktop's player
// controls): told after every change of its mode, its buttons or its file,
// and when a command moved the position, on the GUI thread.

namespace vcl {

class MPChangeListener {
public:
    virtual ~MPChangeListener() = default;
    // Must not throw: it runs wherever the player changes, failures included.
    virtual void Changed() noexcept = 0;
    // A command sent the position elsewhere than playing on would (Next,
    // Previous, Play from the end, a seek); told after Changed.
    virtual void PositionMoved() noexcept = 0;
};

} // namespace vcl
