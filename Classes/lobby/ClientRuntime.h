// The wiring of the real client for a whole program, done once at launch before the
// first scene runs: the network proxy exists and listens for outgoing messages, the
// login-server, room and game message handlers receive, the core's prompts (message
// boxes, toasts, the loading overlay) go to the user interface's dialogs, the device
// host's results (CHostCallbacks) reach the session, a later rendering surface reloads the
// graphics (AppDelegate::ReloadGraphics), and music and effects play through the SDL2_mixer
// audio engine.
//
// A program (the desktop client, a scene test) calls StartClientRuntime() once after the
// files, the configuration and the device host are set up; a second call does nothing.
// Tests that reset the managers between cases call StopClientRuntimeForTests() first.
//
// Threads: main thread only.
#pragma once

#include <string>

// `audioDriver` is the SDL audio driver wanted when SDL_AUDIODRIVER does not name one
// (empty: SDL's choice; an offscreen run passes "dummy"). Without a device the sound
// plays into SDL's dummy driver. An audio engine a test installed before stays.
void StartClientRuntime(const std::string& audioDriver = std::string());

// Whether StartClientRuntime() ran since the last StopClientRuntimeForTests().
bool IsClientRuntimeStarted();

// Stops the network thread, drops the handlers and puts back the recording prompt, so a
// test can reset the managers and start again.
void StopClientRuntimeForTests();
