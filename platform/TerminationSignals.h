#pragma once
// SIGTERM and SIGINT as an event of the program's event loop: the signal handler only
// writes a byte to a pipe; a socket notifier on the other end calls the program's handler
// on its own thread, where it may do anything (a service's stop, a close request).

#include <functional>

namespace platform {

// Routes both signals to the handler (replacing an earlier one). Needs a
// QCoreApplication.
void RouteTerminationSignals(std::function<void(int signal)> handler);

} // namespace platform
