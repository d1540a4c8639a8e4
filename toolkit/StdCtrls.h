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
    std::string Caption() const;

private:
    QPushButton* Button; // owned as the control's widget
};

// A label's own font, as a window layout stores it: a height in pixels.
struct TLabelFont {
    std::string Name;
    int PixelHeight = 0;
    bool Bold = false;
    TColor Color = clBlack;
};

class TLabel : public TControl {
public:
    TLabel(TForm* Owner, int Left, int Top, int Width, int Height, const std::string& Caption);

    void SetFont(const TLabelFont& Font);
    std::string Caption() const;

private:
    QLabel* Label; // owned as the control's widget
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
    QComboBox* Box; // owned as the control's widget
};

// A multi-line text box: editable, long lines wrap, no scroll bars.
class TMemo : public TControl {
public:
    TMemo(TForm* Owner, int Left, int Top, int Width, int Height);

    std::vector<std::string> Lines() const;
    void Clear();
    // Adds a line at the end; the view stays where it was, so a memo filled
    // line by line shows its first line.
    void Add(const std::string& Line);
    void SetFontSize(int Points);
    int FontSize() const;
    // The line shown at the top, 0 for the first.
    int TopLine() const;

private:
    QPlainTextEdit* Edit; // owned as the control's widget
};
