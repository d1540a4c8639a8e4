#include "Application.h"

#include "Controls.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

TApplication Application;

namespace {

// The window a box belongs over: the modal one in front, else the active
// one, else the main window; a box without a parent would stand in the
// middle of the screen, far from the game.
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

void TApplication::AddComponent(TForm* Form) {
    Forms.push_back(Form);
}

void TApplication::RemoveComponent(TForm* Form) {
    std::erase(Forms, Form);
    if (MainForm == Form) {
        MainForm = nullptr;
    }
}

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

int TApplication::Run() {
    int ExitCode = 0;
    if (!Ending) {
        if (MainForm) {
            MainForm->Show();
        }
        ExitCode = QApplication::exec();
    }
    while (!OwnedForms.empty()) {
        OwnedForms.pop_back();
    }
    return Ending ? EndCode : ExitCode;
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
    if (OnMessageBox) {
        return OnMessageBox(Text, Caption, Flags);
    }
    if (Ending) {
        return 0;
    }
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Caption),
                    QString::fromStdString(Text), QMessageBox::Ok, BoxParent(MainForm));
    return Box.exec();
}

void TApplication::Halt(int ExitCode) {
    if (OnHalt) {
        OnHalt(ExitCode);
        return;
    }
    if (Ending) {
        return;
    }
    Ending = true;
    EndCode = ExitCode;
    // Leaves the main loop and every nested loop running above it; before
    // the main loop has started, Run sees Ending and does not start it.
    QCoreApplication::exit(ExitCode);
}

void TApplication::ShowException(const std::exception& Error) {
    if (OnException) {
        OnException(Error.what());
        return;
    }
    if (Ending) {
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Chyba"), QString::fromUtf8(Error.what()),
                    QMessageBox::NoButton, BoxParent(MainForm));
    QPushButton* Continue = Box.addButton(QStringLiteral("Pokračovať"), QMessageBox::AcceptRole);
    QPushButton* Quit =
        Box.addButton(QStringLiteral("Ukončiť program"), QMessageBox::DestructiveRole);
    // Enter, Esc and the window's close button all continue: only a deliberate
    // choice of the other button ends the program. The arrows a player steers
    // with can move the focus onto it; it must not then become the button
    // Enter presses.
    Quit->setAutoDefault(false);
    Box.setDefaultButton(Continue);
    Box.setEscapeButton(Continue);
    Box.exec();
    if (Box.clickedButton() == Quit) {
        Halt(1);
    }
}
