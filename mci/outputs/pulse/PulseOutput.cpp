#include "mci/outputs/pulse/PulseOutput.h"

#include <chrono>

#include "mci/Error.h"
#include "mci/outputs/pulse/PulseConnection.h"
#include "mci/outputs/pulse/PulseStream.h"

namespace mci {
namespace {

using namespace std::chrono_literals;

// A server on this machine answers within milliseconds; a busy one within this.
constexpr auto kConnectPatience = 2000ms;
// Asking whether a server is there at all should not hold up Play for long.
constexpr auto kProbePatience = 500ms;

} // namespace

PulseOutputFactory::PulseOutputFactory() = default;
PulseOutputFactory::~PulseOutputFactory() = default;

std::unique_ptr<Output> PulseOutputFactory::Open(const Format& format, PcmSource& source)
{
    const bool alive = connection_ && [&] {
        PulseConnection::Lock lock(*connection_);
        return connection_->Alive();
    }();
    // A server that went away and came back is a new connection.
    if (!alive) {
        connection_.reset();
        connection_ = std::make_shared<PulseConnection>(kConnectPatience);
    }
    return std::make_unique<PulseStream>(connection_, format, source);
}

bool PulseServerAnswers()
{
    try {
        PulseConnection probe(kProbePatience);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace mci
