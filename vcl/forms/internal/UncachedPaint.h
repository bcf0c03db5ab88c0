#pragma once
// What a window paints, Qt's pixmap cache keeps under keys made of that
// window's own icons and palette, which no later window shares. A window
// built anew each time it comes up (the open dialog, a report) would add to
// the cache every time it is shown: up to the cache's limit of ten
// megabytes, and past it, as Qt keeps the name of each entry it drops, or
// clears, until that name is looked up again, which never happens. So while
// such a window is up the cache takes nothing; what it held for the other
// windows it gives up, and they paint that again once.

namespace vcl {

class UncachedPaint {
public:
    UncachedPaint();
    ~UncachedPaint();
    UncachedPaint(const UncachedPaint&) = delete;
    UncachedPaint& operator=(const UncachedPaint&) = delete;

private:
    int limit_;
};

} // namespace vcl
