/*
 * Runs queued jobs on threads that are started on demand up to a cap and then kept until shutdown.
 * One mutex guards the queue, the thread list, the idle count and the stop flag.
 */
#include "server/web/CGrowingThreadPool.h"

#include <algorithm>

namespace ddzserver {

CGrowingThreadPool::CGrowingThreadPool(size_t maxThreads) : maxThreads_(std::max<size_t>(1, maxThreads)) {}

CGrowingThreadPool::~CGrowingThreadPool() { shutdown(); }

void CGrowingThreadPool::enqueue(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A job offered after shutdown has begun is dropped.
  if (stopping_) return;
  jobs_.push_back(std::move(fn));
  // Jobs already queued have a claim on the idle workers too.
  if (idle_ < jobs_.size() && threads_.size() < maxThreads_) {
    // With one idle worker and two queued jobs, 1 < 2 starts a thread.
    threads_.emplace_back([this] { work(); });
  } else {
    wake_.notify_one();
  }
}

void CGrowingThreadPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Joining happens without the mutex, which the workers need to finish; a second call finds no
    // threads.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& t : threads) t.join();
}

size_t CGrowingThreadPool::threadCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return threads_.size();
}

void CGrowingThreadPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) return;  // stopping, nothing left to run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Other workers can take jobs meanwhile.
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace ddzserver
