#include "vcl/filectrl/DirectoryLister.h"

#include "vcl/forms/Dispatch.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <exception>
#include <iterator>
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
        // Qt drops the call if the receiver goes first; the receiver is the
        // lister's, so a call that runs finds the lister alive.
        QMetaObject::invokeMethod(
            receiver,
            [self = shared_from_this(), step = std::move(step)] {
                DirectoryLister* owner = self->lister;
                if (owner->job_ == self)
                    Guarded([&] { step(*owner); });
            },
            Qt::QueuedConnection);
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

DirectoryLister::~DirectoryLister()
{
    Cancel();
}

void DirectoryLister::Start(OpenDirectory directory, ListingRule rule)
{
    Cancel();
    job_ = std::make_shared<Job>();
    job_->receiver = receiver_.get();
    job_->lister = this;
    // Detached on purpose: a read stuck on a dead network share must not hold
    // the window, even when it closes. The worker owns what it uses.
    std::thread([job = job_, directory = std::move(directory), rule = std::move(rule)]() mutable {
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
        if (job->stop)
            return;
        SortEntries(entries);
        for (std::size_t at = 0; at < entries.size() && !job->stop; at += kBatchSize) {
            auto first = entries.begin() + static_cast<std::ptrdiff_t>(at);
            auto last = entries.begin() + static_cast<std::ptrdiff_t>(std::min(at + kBatchSize, entries.size()));
            auto batch = std::make_shared<Batch>(std::make_move_iterator(first), std::make_move_iterator(last));
            job->Post([batch](DirectoryLister& lister) { lister.handlers_.batch(*batch); });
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
