#include "vcl/filectrl/DirectoryLister.h"

#include "vcl/filectrl/filesystem/EntrySort.h"
#include "vcl/forms/GuardedCalls.h"
#include "vcl/forms/internal/GuiPost.h"
#include "threadname/ThreadName.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace vcl {

struct DirectoryLister::Job : std::enable_shared_from_this<Job> {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    QObject* receiver = nullptr; // null once the lister let go; guarded by mutex
    DirectoryLister* lister = nullptr;

    // Runs `step` on the GUI thread, unless this job has been let go by then.
    void Post(std::function<void(DirectoryLister&)> step)
    {
        std::lock_guard lock(mutex);
        if (!receiver)
            return;
        // The receiver is the lister's, so a call that runs finds the lister alive.
        auto self = shared_from_this();
        PostToGui(
            receiver, [self] { return self->lister->job_ == self; },
            [self, step = std::move(step)] { step(*self->lister); });
    }

    void LetGo() noexcept
    {
        stop = true;
        std::lock_guard lock(mutex);
        receiver = nullptr;
    }
};

DirectoryLister::DirectoryLister(Handlers handlers)
    : handlers_(std::move(handlers)), receiver_(std::make_unique<QObject>())
{
}

DirectoryLister::~DirectoryLister() { Cancel(); }

void DirectoryLister::Start(OpenDirectory directory, ListingRule rule)
{
    Cancel();
    job_ = std::make_shared<Job>();
    job_->receiver = receiver_.get();
    job_->lister = this;
    // Detached on purpose: a read stuck on a dead network share must not hold
    // the window, even when it closes. The worker owns what it uses.
    std::thread([job = job_, directory = std::move(directory), rule = std::move(rule)]() mutable {
        NameThisThread("vcl-lister");
        Run(job, directory, rule);
    }).detach();
}

void DirectoryLister::Cancel() noexcept
{
    if (job_)
        job_->LetGo();
    job_.reset();
}

void DirectoryLister::Finish() noexcept
{
    job_.reset();
    if (handlers_.done)
        Guarded(handlers_.done);
}

void DirectoryLister::Run(const std::shared_ptr<Job>& job, OpenDirectory& directory, const ListingRule& rule)
{
    try {
        Batch entries = directory.Read(rule, job->stop);
        std::vector<std::uint32_t> order = SortedOrder(entries);
        for (std::size_t at = 0; at < order.size() && !job->stop; at += kBatchSize) {
            auto batch = std::make_shared<Batch>();
            batch->reserve(std::min(kBatchSize, order.size() - at));
            for (std::size_t i = at; i < order.size() && i < at + kBatchSize; ++i)
                batch->push_back(std::move(entries[order[i]]));
            std::size_t remaining = order.size() - at;
            job->Post([batch, remaining](DirectoryLister& lister) { lister.handlers_.batch(*batch, remaining); });
        }
        job->Post([](DirectoryLister& lister) { lister.Finish(); });
    } catch (...) {
        job->Post([error = std::current_exception()](DirectoryLister& lister) {
            lister.Finish();
            std::rethrow_exception(error);
        });
    }
}

} // namespace vcl
