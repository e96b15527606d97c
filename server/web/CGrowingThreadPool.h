// The web server's workers: a thread per connection being served, started when no worker
// is idle, up to a cap; past the cap connections wait in order. A fixed small pool would
// let a handful of slow connections hold every worker while normal requests wait.
//
// Threads: enqueue() from the server's accept thread; shutdown() from the thread that
// stops the server; jobs run on the pool's threads.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ddzserver {

class CGrowingThreadPool : public httplib::TaskQueue {
 public:
  explicit CGrowingThreadPool(size_t maxThreads);
  ~CGrowingThreadPool() override;

  void enqueue(std::function<void()> fn) override;
  // Runs the jobs already queued, then joins every thread.
  void shutdown() override;

  size_t threadCount();

 private:
  void work();

  const size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace ddzserver
