#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mci/Player.h"
#include "mci/testing/MemoryOutput.h"
#include "tests/support/Wait.h"

namespace mci_test {

using namespace std::chrono_literals;

// Where no sound server answers, so the player's sound stays on SDL's driver.
inline constexpr const char* kNoSoundServer = "unix:/nonexistent/pulse-socket";

using test_support::kPatience;
using test_support::WaitUntil;

// Keeps the events a Player reports.
class RecordingSink final : public mci::EventSink {
public:
    struct Record {
        mci::Event event;
        std::string message;
    };

    void OnMciEvent(mci::Event event, const std::string& message) noexcept override;
    // Waits for the next event not yet taken; nothing when none came in time.
    std::optional<Record> Next(std::chrono::milliseconds timeout = kPatience);
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Record> records_;
    std::size_t taken_ = 0;
};

// A Player on a memory device, with its events recorded.
struct MemoryRig {
    explicit MemoryRig(mci::MemoryDevice::Options options = {});

    std::shared_ptr<mci::MemoryDevice> device;
    RecordingSink events;
    mci::Player player;
};

// Whether message is a bare cause, as the media layer gives it: what is wrong
// with the file at path, without its name, which the control puts in front.
bool NamesNoFile(const std::string& message, const std::string& path);

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
    std::optional<std::string> old_;
};

const char* ModeName(mci::Mode mode);
const char* EventName(mci::Event event);

} // namespace mci_test
