#include "Application.h"

#include "EventBoundary.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

TApplication Application;

namespace {

// The window a box belongs over: the modal one in front, else the active
// one, else the main window; a box without a parent would stand in the
// middle of the screen, far from the window it speaks of.
QWidget* BoxParent(const TForm* MainForm) {
    if (QWidget* Modal = QApplication::activeModalWidget()) {
        return Modal;
    }
    if (QWidget* Active = QApplication::activeWindow()) {
        return Active;
    }
    return MainForm && MainForm->Visible() ? MainForm->Window() : nullptr;
}

} // namespace

TApplication::TApplication() {
    SetErrorReport([this](const std::exception& Error) { ShowException(Error); });
}

TApplication::~TApplication() = default;

TForm* TApplication::MainForm() const {
    return std::find(AllForms().begin(), AllForms().end(), Main) != AllForms().end() ? Main
                                                                                     : nullptr;
}

int TApplication::Run() {
    if (TForm* Form = MainForm()) {
        Form->Show();
    }
#ifdef __EMSCRIPTEN__
    // In the browser exec() hands the thread back to the page and never
    // returns: the program ends here when its last window closes.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [] { EndProgram(0); });
#endif
    const int ExitCode = QApplication::exec();
    while (!OwnedForms.empty()) {
        OwnedForms.pop_back();
    }
    return ExitCode;
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
    if (OnMessageBox) {
        return OnMessageBox(Text, Caption, Flags);
    }
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Caption),
                    QString::fromStdString(Text), QMessageBox::Ok, BoxParent(MainForm()));
    const int Answer = Box.exec();
    ActivateAfterBox(Box.parentWidget());
    return Answer;
}

void TApplication::Halt(int ExitCode) {
    if (OnHalt) {
        OnHalt(ExitCode);
        return;
    }
    EndProgram(ExitCode);
}

void TApplication::ShowException(const std::exception& Error) {
    if (OnException) {
        OnException(Error.what());
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Chyba"), QString::fromUtf8(Error.what()),
                    QMessageBox::NoButton, BoxParent(MainForm()));
    QPushButton* Continue = Box.addButton(QStringLiteral("Pokračovať"), QMessageBox::AcceptRole);
    QPushButton* Quit =
        Box.addButton(QStringLiteral("Ukončiť program"), QMessageBox::DestructiveRole);
    // Enter, Esc and the window's close button all continue: only a deliberate
    // choice of the other button ends the program. Arrow keys still held for
    // the window below can move the focus onto it; it must not then become
    // the button Enter presses.
    Quit->setAutoDefault(false);
    Box.setDefaultButton(Continue);
    Box.setEscapeButton(Continue);
    // The click ends the program before the box closes itself: closing it
    // first, then the windows below, would keep them on the screen while
    // each is taken down.
    QObject::connect(&Box, &QMessageBox::buttonClicked, [this, Quit](QAbstractButton* Clicked) {
        if (Clicked == Quit) {
            Halt(1);
        }
    });
    Box.exec();
    ActivateAfterBox(Box.parentWidget());
}
