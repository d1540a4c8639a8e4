#pragma once

class QPushButton;
class QWidget;

// The push button captioned Caption (UTF-8) anywhere inside Window, a message
// box's buttons included, as a player finds it by reading; null when there is
// none.
QPushButton* ButtonCaptioned(const QWidget& Window, const char* Caption);
