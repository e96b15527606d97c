// The handlers of the device host's results (CHostCallbacks): what a logout, a dating
// login text, a finished share or a finished payment does in this client. The client
// runtime installs them at start-up; each runs on the main thread at the frame after the
// host reported.
//
// Threads: main thread only.
#pragma once

// Installs a handler for every result CHostCallbacks hands on, and the listener of the
// web service's answer to a payment report (PayFinishedAnswer.h).
void InstallHostResultHandlers();
