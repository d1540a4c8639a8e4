#include "Application.h"

#include "Controls.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

TApplication Application;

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
    if (MainForm) {
        MainForm->Show();
    }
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
                    QString::fromStdString(Text), QMessageBox::Ok);
    return Box.exec();
}

void TApplication::Halt(int ExitCode) {
    if (OnHalt) {
        OnHalt(ExitCode);
        return;
    }
    std::exit(ExitCode);
}

void TApplication::ShowException(const std::exception& Error) {
    if (OnException) {
        OnException(Error.what());
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QStringLiteral("Chyba"), QString::fromUtf8(Error.what()),
                    QMessageBox::NoButton);
    Box.addButton(QStringLiteral("Pokračovať"), QMessageBox::AcceptRole);
    QAbstractButton* Quit =
        Box.addButton(QStringLiteral("Ukončiť program"), QMessageBox::RejectRole);
    Box.exec();
    if (Box.clickedButton() == Quit) {
        Halt(1);
    }
}
