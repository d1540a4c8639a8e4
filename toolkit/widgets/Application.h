#pragma once

#include "Controls.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The application object: its windows, its message box, the standard report
// of an unhandled error and the end of the program. The three On... hooks let
// tests answer instead of a person and keep the test process alive.
//
// Halt ends the process where it is called (EndProgram), with every window
// and box still up: they all go with it at once.
class TApplication {
public:
    TApplication();
    ~TApplication();

    // Creates a window that the application owns; the first becomes the
    // main window.
    template <class TFormClass> TFormClass* CreateForm() {
        auto Form = std::make_unique<TFormClass>();
        TFormClass* Created = Form.get();
        OwnedForms.push_back(std::move(Form));
        if (!MainForm()) {
            Main = Created;
        }
        return Created;
    }

    // The main window, while it exists.
    TForm* MainForm() const;
    void SetMainForm(TForm* Form) { Main = Form; }

    const std::vector<TForm*>& Components() const { return AllForms(); }

    // Shows the main window and runs the message loop until it is closed;
    // then destroys the windows the application owns, newest first, and
    // returns the loop's exit status.
    int Run();

    // A modal box with one OK button (flags 0) over the active window;
    // returns when it is closed.
    int MessageBox(const std::string& Text, const std::string& Caption, int Flags);
    // Ends the program with the exit status, from any depth of handlers.
    void Halt(int ExitCode);
    // The standard report of an unhandled error over the active window: the
    // user continues (also Esc or closing the box) or ends the program, at
    // the click, with the report still up. Errors escaping a handler come
    // here.
    void ShowException(const std::exception& Error);

    std::function<int(const std::string& Text, const std::string& Caption, int Flags)> OnMessageBox;
    std::function<void(int ExitCode)> OnHalt;
    std::function<void(const std::string& Message)> OnException;

private:
    TForm* Main = nullptr;
    std::vector<std::unique_ptr<TForm>> OwnedForms;
};

extern TApplication Application;
