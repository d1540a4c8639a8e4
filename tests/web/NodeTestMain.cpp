#include <QCoreApplication>
#include <cstdio>
#include <emscripten.h>
#include <gtest/gtest.h>

// The main function of the test programs of a web build, run by Node.js.
// Qt's only window system there is the browser's page, which Node.js lacks,
// so these tests get Qt's event loop and timers and no window system: they
// draw on images alone.
int main(int argc, char** argv) {
    int Status = 1;
    {
        QCoreApplication App(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        Status = RUN_ALL_TESTS();
    }
    std::fflush(nullptr);
    // Once a test has waited for the browser's storage, main runs again on a
    // stack asyncify rebuilt, and what it returns then reaches no one: the
    // status is handed to Node.js here instead.
    emscripten_force_exit(Status);
}
