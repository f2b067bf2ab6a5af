/*
 * Runs posted jobs one at a time on a thread that owns its connection. Post queues under the mutex
 * and wakes Loop, which takes the oldest job, opens the connection if needed and runs the job with
 * the mutex released. Cancel and the destructor reach a running statement through the canceller
 * that Loop publishes.
 */
#include "SideConnection.h"

namespace db {

namespace {

std::mutex& GateMutex() {
    static std::mutex m;
    return m;
}

std::function<void()>& Gate() {
    static std::function<void()> gate;
    return gate;
}

} // namespace

void SideConnection::SetJobGateForTests(std::function<void()> gate) {
    std::lock_guard lock(GateMutex());
    Gate() = std::move(gate);
}

SideConnection::SideConnection(QString connectionString, int commandTimeout)
    : connectionString_(std::move(connectionString)), commandTimeout_(commandTimeout) {
    thread_ = std::thread([this] { Loop(); });
}

SideConnection::~SideConnection() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
        if (cancel_) cancel_();
    }
    wake_.notify_all();
    thread_.join();
}

void SideConnection::Post(Job job, std::function<void(const std::exception&)> failed) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(job), std::move(failed)});
    }
    wake_.notify_all();
}

void SideConnection::Cancel() {
    std::lock_guard lock(mutex_);
    if (cancel_) cancel_();
}

void SideConnection::DropWaiting() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

void SideConnection::Loop() {
    Connection cn;
    for (;;) {
        Entry e;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (stop_) break;
            e = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::function<void()> gate;
        {
            std::lock_guard lock(GateMutex());
            // Copied so that a gate that blocks doesn't hold the mutex.
            gate = Gate();
        }
        if (gate) gate();
        try {
            // Checked for each job, so a failed open is tried again by the next one.
            if (!cn.IsOpen()) {
                cn.SetCommandTimeout(commandTimeout_);
                cn.Open(connectionString_);
                std::lock_guard lock(mutex_);
                cancel_ = cn.Canceller();
            }
            {
                std::lock_guard lock(mutex_);
                // While the connection was opening there was no canceller to call, so a stop
                // requested then is noticed here.
                if (stop_) break;
            }
            e.job(cn);
        } catch (const std::exception& x) {
            if (e.failed) e.failed(x);
        }
    }
    {
        std::lock_guard lock(mutex_);
        // Withdrawn before Close, so Cancel can't use a closed connection's canceller.
        cancel_ = {};
    }
    cn.Close();
}

} // namespace db
