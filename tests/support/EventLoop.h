#pragma once

// Runs the event loop for Milliseconds, its timers and windows' events
// included, as a running program's loop would.
void RunEventLoopFor(int Milliseconds);

// Runs the event loop for a few milliseconds and until it has waited at
// least once, as a running program's does: image views show what changed
// when the loop is about to wait.
void RunEventLoopBriefly();
