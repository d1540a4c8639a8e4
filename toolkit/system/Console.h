#pragma once

// Sends standard output and error to the console the program was started
// from, where the system gives a windowed program none of its own (Windows);
// output already going to a file or a pipe keeps going there. Elsewhere it
// does nothing.
void UseStartingConsole();
