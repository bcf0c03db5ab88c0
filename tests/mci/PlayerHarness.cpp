#include "tests/mci/PlayerHarness.h"

#include <cstdlib>

namespace mci_test {

void RecordingSink::OnMciEvent(mci::Event event, const std::string& message) noexcept
{
    {
        std::lock_guard lock(mutex_);
        records_.push_back({event, message});
    }
    // Notified after the lock is released, so a woken waiter need not block on the mutex.
    arrived_.notify_all();
}

std::optional<RecordingSink::Record> RecordingSink::Next(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so an event that came earlier is returned at once.
    if (!arrived_.wait_for(lock, timeout, [this] { return records_.size() > taken_; }))
        return std::nullopt;
    // Taken records stay stored: after two events and one Next, count() is still 2.
    return records_[taken_++];
}

std::size_t RecordingSink::count() const
{
    std::lock_guard lock(mutex_);
    return records_.size();
}

bool NamesNoFile(const std::string& message, const std::string& path)
{
    return !message.empty() && message.find(path) == std::string::npos && !message.starts_with(": ");
}

// The player holds a pointer to events, which must stay declared before it to outlive it.
MemoryRig::MemoryRig(mci::MemoryDevice::Options options)
    : device(std::make_shared<mci::MemoryDevice>(options)),
      player(&events, std::make_unique<mci::MemoryOutputFactory>(device))
{
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    // Copied, since setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name))
        old_ = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    // A variable that was unset is removed again, not left empty.
    if (old_) {
        ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

const char* ModeName(mci::Mode mode)
{
    switch (mode) {
    case mci::Mode::NotReady: return "NotReady";
    case mci::Mode::Stopped: return "Stopped";
    case mci::Mode::Playing: return "Playing";
    case mci::Mode::Paused: return "Paused";
    }
    return "?";
}

const char* EventName(mci::Event event)
{
    switch (event) {
    case mci::Event::EndOfMedia: return "EndOfMedia";
    case mci::Event::DecodeFailed: return "DecodeFailed";
    case mci::Event::OutputLost: return "OutputLost";
    case mci::Event::NoOutput: return "NoOutput";
    case mci::Event::VolumeChanged: return "VolumeChanged";
    }
    return "?";
}

} // namespace mci_test
