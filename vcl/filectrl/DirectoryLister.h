#pragma once
// Lists a directory on a worker thread so that a huge or slow directory never
// holds the window: the worker reads, filters and sorts (see EntrySort.h),
// then hands the entries back to the GUI thread in batches, each a short
// queued call.
// Starting another listing, or destroying the lister, lets the old one go:
// its stop flag is set and nothing it still sends is used.
//
// Threading: every method, and both handlers, on the GUI thread. Each
// listing's worker is detached and shares only its job with the lister: the
// stop flag it reads, and the batches it posts to the GUI thread, which are
// dropped once the job has been let go.

#include "vcl/filectrl/filesystem/DirectoryReader.h"

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace vcl {

class DirectoryLister {
public:
    using Batch = std::vector<DirectoryEntry>;
    // Both run through the default error handling.
    struct Handlers {
        // In sorted order, batch after batch; `remaining` counts these and all
        // still to come, so the receiver can make room for them once.
        std::function<void(Batch& entries, std::size_t remaining)> batch;
        std::function<void()> done; // after the last batch, or a failure
    };

    explicit DirectoryLister(Handlers handlers);
    ~DirectoryLister();
    DirectoryLister(const DirectoryLister&) = delete;
    DirectoryLister& operator=(const DirectoryLister&) = delete;

    // A failure while reading is reported once, after `done`.
    void Start(OpenDirectory directory, ListingRule rule);
    void Cancel() noexcept;
    bool Busy() const noexcept { return job_ != nullptr; }

    // Entries handed to the GUI thread at a time: each batch is one short call.
    static constexpr std::size_t kBatchSize = 16384;

private:
    struct Job;
    static void Run(const std::shared_ptr<Job>& job, OpenDirectory& directory, const ListingRule& rule);
    void Finish() noexcept;

    Handlers handlers_;
    std::unique_ptr<QObject> receiver_;
    std::shared_ptr<Job> job_;
};

} // namespace vcl
