/*
 * Drives libcurl's multi interface from the Qt event loop, with one engine per thread. Start
 * registers an easy handle with its completion callback in transfers_, and libcurl then calls
 * OnSocket and OnTimer to say which sockets and which timeout to watch. Those become
 * QSocketNotifiers in watches_ and the single-shot timer_, which feed Act. Act lets curl progress,
 * and Collect hands each finished transfer's result code to its callback once.
 */
#include "web/curlengine.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <mutex>

namespace web {

namespace {

static_assert(std::is_same_v<curl_socket_t, int>, "curl sockets are file descriptors here");

// Connections kept open for reuse, over every host of the thread.
constexpr long kMaxOpenConnections = 16;

// Deferred deletion, because deleting a notifier inside its own activated signal is not allowed;
// the caller's pointer is cleared so the watch looks empty.
void Retire(QSocketNotifier*& notifier) {
  if (!notifier) return;
  // It may be the notifier whose signal is being delivered right now.
  notifier->setEnabled(false);
  notifier->deleteLater();
  notifier = nullptr;
}

}  // namespace

CurlEngine& CurlEngine::ForThisThread() {
  static std::once_flag global;
  // curl_global_init runs once per process, before any engine is made on any thread.
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // The QPointer goes null if the engine is deleted, for example with the application object, so a
  // later call builds a new one.
  thread_local QPointer<CurlEngine> engine;
  // Engines made off the application thread have no parent and are freed when their thread ends.
  thread_local std::unique_ptr<CurlEngine> owned;  // a thread other than the application's
  if (!engine) {
    auto* made = new CurlEngine;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
      made->setParent(app);
    else
      owned.reset(made);
    engine = made;
  }
  return *engine;
}

CurlEngine::CurlEngine() {
  multi_ = curl_multi_init();
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &CurlEngine::OnSocket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &CurlEngine::OnTimer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxOpenConnections);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlEngine::~CurlEngine() {
  for (auto& [easy, done] : transfers_) curl_multi_remove_handle(multi_, easy);
  transfers_.clear();
  // Removing every handle first means no completion callback runs during teardown.
  curl_multi_cleanup(multi_);  // closes the connections; the socket callback retires their notifiers
  for (auto& [socket, watch] : watches_) {
    delete watch.read;
    delete watch.write;
  }
}

void CurlEngine::Start(void* easy, std::function<void(int)> done) {
  // The callback is stored before adding the handle; on failure it is taken back out and called at
  // once, inside Start, with CURLE_FAILED_INIT.
  transfers_[easy] = std::move(done);
  const CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) {
    auto finished = std::move(transfers_[easy]);
    transfers_.erase(easy);
    finished(CURLE_FAILED_INIT);
  }
}

void CurlEngine::Stop(void* easy) {
  // Erasing first means Collect never reports a stopped transfer.
  transfers_.erase(easy);
  curl_multi_remove_handle(multi_, easy);
}

int CurlEngine::OnSocket(void*, int socket, int what, void* self, void*) {
  auto* engine = static_cast<CurlEngine*>(self);
  // operator[] creates an empty watch for a socket seen for the first time.
  Watch& watch = engine->watches_[socket];
  if (what == CURL_POLL_REMOVE) {
    Retire(watch.read);
    Retire(watch.write);
    engine->watches_.erase(socket);
    return 0;
  }
  const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
  const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
  if (wantRead && !watch.read) {
    watch.read = new QSocketNotifier(socket, QSocketNotifier::Read, engine);
    connect(watch.read, &QSocketNotifier::activated, engine,
            [engine, socket] { engine->Act(socket, CURL_CSELECT_IN); });
  } else if (!wantRead) {
    Retire(watch.read);
  }
  if (wantWrite && !watch.write) {
    watch.write = new QSocketNotifier(socket, QSocketNotifier::Write, engine);
    connect(watch.write, &QSocketNotifier::activated, engine,
            [engine, socket] { engine->Act(socket, CURL_CSELECT_OUT); });
  } else if (!wantWrite) {
    Retire(watch.write);
  }
  return 0;
}

int CurlEngine::OnTimer(void*, long timeoutMs, void* self) {
  auto* engine = static_cast<CurlEngine*>(self);
  if (timeoutMs < 0)
    engine->timer_.stop();
  else
    engine->timer_.start(static_cast<int>(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
  return 0;
}

void CurlEngine::Act(int socket, int events) {
  int running = 0;
  curl_multi_socket_action(multi_, socket, events, &running);
  Collect();
}

void CurlEngine::Collect() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    // The callback is moved out and erased before it runs, so it may call Start or Stop without
    // breaking this loop.
    auto done = std::move(it->second);
    transfers_.erase(it);
    done(msg->data.result);
  }
}

}  // namespace web
