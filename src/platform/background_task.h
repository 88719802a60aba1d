#pragma once
// The runtime's background-task hook. Loops that may run long call it once per pass. It costs next to nothing
// per call; every few tens of milliseconds it lets the windows paint (never user input). Until the windows
// exist it does nothing.

#include <functional>

void RuntimeBackgroundTask();

// Installed by the window layer: what the hook does when it is due. An empty function removes it.
void RuntimeSetBackgroundTaskHandler(std::function<void()> handler);
