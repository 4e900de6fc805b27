#pragma once
// libcurl driven by the Qt event loop of one thread: curl's sockets are watched
// with socket notifiers and its time-outs with a timer, so a transfer advances
// while the thread pumps its events and nothing polls. All transfers of a
// thread share one multi handle and with it the open connections, the name
// cache and the TLS sessions.
//
// Only this file and its .cpp include curl's header.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

namespace web {

class CurlEngine : public QObject {
 public:
  // The engine of the calling thread, made on first use; the main thread's ends with the application.
  static CurlEngine& ForThisThread();
  ~CurlEngine() override;

  // Starts a transfer (a CURL* easy handle); done(code) is called once it has ended.
  void Start(void* easy, std::function<void(int code)> done);
  // Takes a transfer off the engine, stopping it when it still runs.
  void Stop(void* easy);

 private:
  CurlEngine();
  static int OnSocket(void* easy, int socket, int what, void* self, void* socketData);
  static int OnTimer(void* multi, long timeoutMs, void* self);
  void Act(int socket, int events);
  void Collect();

  struct Watch {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
  };
  void* multi_ = nullptr;
  QTimer timer_;
  std::unordered_map<int, Watch> watches_;
  std::unordered_map<void*, std::function<void(int)>> transfers_;
};

}  // namespace web
