// The wiring of the real client for a whole program, done once at launch before the
// first scene runs: the network proxy exists and listens for outgoing messages, the
// login-server, room and game message handlers receive, and the core's prompts (message
// boxes, toasts, the loading overlay) go to the user interface's dialogs.
//
// A program (the desktop client, a scene test) calls StartClientRuntime() once after the
// files, the configuration and the device host are set up; a second call does nothing.
// Tests that reset the managers between cases call StopClientRuntimeForTests() first.
//
// Threads: main thread only.
#pragma once

void StartClientRuntime();

// Whether StartClientRuntime() ran since the last StopClientRuntimeForTests().
bool IsClientRuntimeStarted();

// Stops the network thread, drops the handlers and puts back the recording prompt, so a
// test can reset the managers and start again.
void StopClientRuntimeForTests();
