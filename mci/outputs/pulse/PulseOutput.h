#pragma once

#include <memory>

#include "mci/Output.h"

namespace mci {

class PulseConnection;

// Sound through the desktop's sound server, in its own protocol (PulseAudio,
// or PipeWire's pulse server). One connection serves every stream the
// factory opens; it is made again when the server has gone away.
class PulseOutputFactory final : public OutputFactory {
public:
    PulseOutputFactory();
    ~PulseOutputFactory() override;

    std::unique_ptr<Output> Open(const Format& format, const std::string& name, PcmSource& source,
                                 std::stop_token cancel) override;

private:
    std::shared_ptr<PulseConnection> connection_;
};

} // namespace mci
