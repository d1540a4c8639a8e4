#pragma once

#include "Colors.h"
#include "Controls.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// A push button; OnClick runs inside the event boundary.
class TButton : public TControl {
public:
    TButton(TForm* Owner, int Left, int Top, int Width, int Height, const std::string& Caption);

    std::function<void()> OnClick;
    // What a click of the mouse does.
    void Click();

private:
    QPushButton* Button; // the control's widget
};

// A label's own font, as a window layout stores it: a height in pixels.
// Substitute stands in where the named font is not installed.
struct TLabelFont {
    std::string Name;
    std::string Substitute;
    int PixelHeight = 0;
    bool Bold = false;
    TColor Color = clBlack;
};

class TLabel : public TControl {
public:
    TLabel(TForm* Owner, int Left, int Top, int Width, int Height, const std::string& Caption);

    void SetFont(const TLabelFont& Font);

private:
    QLabel* Label; // the control's widget
};

// A drop-down box with an editable text field.
class TComboBox : public TControl {
public:
    TComboBox(TForm* Owner, int Left, int Top, int Width, int Height, const std::string& Text);

    void AddItem(const std::string& Item);
    // The selected item, or -1 when the text shown is not one of the items.
    int ItemIndex() const;
    void SetItemIndex(int Index);
    std::string Text() const;
    // What typing into the text field does.
    void SetText(const std::string& Text);

private:
    QComboBox* Box; // the control's widget
};

// A multi-line text box: editable, long lines wrap, no scroll bars. Every
// time it is shown it shows its first line, as nothing would tell that there
// is more above.
class TMemo : public TControl {
public:
    TMemo(TForm* Owner, int Left, int Top, int Width, int Height);

    std::vector<std::string> Lines() const;
    void Clear();
    void Add(const std::string& Line);
    void SetFontSize(int Points);
    int FontSize() const;

private:
    QPlainTextEdit* Edit; // the control's widget
};
