#include "vcl/forms/internal/GuiPost.h"

#include "vcl/forms/GuardedCalls.h"

#include <QMetaObject>
#include <QObject>

#if defined(__SANITIZE_THREAD__)
#define VCL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VCL_THREAD_SANITIZER 1
#endif
#endif
#ifdef VCL_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace vcl {
namespace {

// Qt hands a queued call to the receiver's thread inside its own library,
// through locks that ThreadSanitizer cannot see, as Qt is not built with it.
// In that build the call tells it of the hand-over itself; elsewhere these
// are nothing.
void HandOver([[maybe_unused]] void* call)
{
#ifdef VCL_THREAD_SANITIZER
    __tsan_release(call);
#endif
}

void TakeOver([[maybe_unused]] void* call)
{
#ifdef VCL_THREAD_SANITIZER
    __tsan_acquire(call);
#endif
}

// Qt moves the call into its own storage on the posting thread; that last
// copy runs on the receiver's, and is destroyed on whichever of the two
// threads lets go of it last. So each copy is handed over once it is written
// and once it has run, and taken over before it is run or destroyed.
class QueuedCall {
public:
    QueuedCall(std::function<bool()> current, std::function<void()> action)
        : current_(std::move(current)), action_(std::move(action))
    {
        HandOver(this);
    }
    QueuedCall(QueuedCall&& other) noexcept : current_(std::move(other.current_)), action_(std::move(other.action_))
    {
        HandOver(this);
    }
    QueuedCall(const QueuedCall&) = delete;
    QueuedCall& operator=(const QueuedCall&) = delete;
    QueuedCall& operator=(QueuedCall&&) = delete;
    ~QueuedCall() { TakeOver(this); }

    void operator()()
    {
        TakeOver(this);
        if (current_())
            Guarded(action_);
        HandOver(this);
    }

private:
    std::function<bool()> current_;
    std::function<void()> action_;
};

} // namespace

void PostToGui(QObject* receiver, std::function<bool()> current, std::function<void()> action)
{
    QMetaObject::invokeMethod(receiver, QueuedCall(std::move(current), std::move(action)), Qt::QueuedConnection);
}

} // namespace vcl
