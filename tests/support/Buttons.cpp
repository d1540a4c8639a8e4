/*
 * Matches a button's whole text exactly, so a mnemonic's & counts too; the first match wins.
 */
#include "Buttons.h"

#include <QPushButton>
#include <QString>

QPushButton* ButtonCaptioned(const QWidget& Window, const char* Caption) {
    for (QPushButton* Button : Window.findChildren<QPushButton*>()) {
        if (Button->text() == QString::fromUtf8(Caption)) {
            return Button;
        }
    }
    return nullptr;
}
