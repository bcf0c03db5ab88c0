#pragma once
// Components with no place on a window still store where they sat in the
// designer (Left, Top). The value is kept and has no effect at run time.

namespace vcl {

class DesignPosition {
public:
    void SetDesignLeft(int left) noexcept { left_ = left; }
    void SetDesignTop(int top) noexcept { top_ = top; }
    int DesignLeft() const noexcept { return left_; }
    int DesignTop() const noexcept { return top_; }

private:
    int left_ = 0;
    int top_ = 0;
};

} // namespace vcl
