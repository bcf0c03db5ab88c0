#include "mci/outputs/pulse/PulseOutput.h"

#include "mci/outputs/pulse/PulseConnection.h"
#include "mci/outputs/pulse/PulseStream.h"

namespace mci {

PulseOutputFactory::PulseOutputFactory() = default;
PulseOutputFactory::~PulseOutputFactory() = default;

// One deadline for the whole of it, connection and stream together.
std::unique_ptr<Output> PulseOutputFactory::Open(const Format& format, const std::string& name, PcmSource& source,
                                                 std::stop_token cancel)
{
    const auto deadline = PulseConnection::Clock::now() + kServerPatience;
    const bool alive = connection_ && [&] {
        PulseConnection::Lock lock(*connection_);
        return connection_->Alive();
    }();
    // A server that went away and came back is a new connection.
    if (!alive) {
        connection_.reset();
        connection_ = std::make_shared<PulseConnection>(deadline, cancel);
    }
    return std::make_unique<PulseStream>(connection_, format, name, source, deadline, std::move(cancel));
}

} // namespace mci
