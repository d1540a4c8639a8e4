#pragma once

#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QWidget;
class TForm;

// A control placed on a window. It registers with its owner in creation
// order and leaves it when destroyed; the owner does not free it. The Qt
// widget that shows it, if it has one, belongs to the owner's window, and
// the control destroys it first thing when it is destroyed itself.
class TControl {
public:
    explicit TControl(TForm* Owner);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TForm* Owner() const { return ControlOwner; }

protected:
    // Gives the widget, a child of the owner's window, to that window and
    // places it at the given bounds.
    template <class TWidget>
    TWidget* Place(TWidget* Widget, int Left, int Top, int Width, int Height) {
        Adopt(Widget, Left, Top, Width, Height);
        return Widget;
    }
    // The widget, or null once it is gone.
    QWidget* Widget() const { return ControlWidget; }
    // A control whose widget reads the control's own members destroys the
    // widget before they go.
    void DestroyWidget();

private:
    TForm* ControlOwner;
    QWidget* ControlWidget = nullptr; // set to null when the widget is destroyed

    void Adopt(QWidget* Widget, int Left, int Top, int Width, int Height);
};

// An image control: its picture, a 32-bit bitmap of the control's size, is
// what its canvas draws on. Without an owner it shows nowhere, which is how
// tests use it.
class TImage : public TControl {
public:
    TImage(TForm* Owner, int Left, int Top, int Width, int Height);
    ~TImage() override;

    int Width() const;
    int Height() const;
    TRect ClientRect() const { return {0, 0, Width(), Height()}; }
    TCanvas& Canvas() { return *ImageCanvas; }
    const TCanvas& Canvas() const { return *ImageCanvas; }
    const QImage& Picture() const {
        ImageCanvas->PaintPendingFill();
        return *Image;
    }

private:
    // Const, so that the picture the canvas refers to is never replaced.
    const std::unique_ptr<QImage> Image;
    const std::unique_ptr<TCanvas> ImageCanvas;
};

// Every window in the order it was created.
const std::vector<TForm*>& AllForms();

// A top-level window. It joins AllForms when created and leaves when destroyed.
class TForm {
public:
    TForm(const std::string& Caption, int ClientWidth, int ClientHeight);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::vector<TControl*>& Controls() const { return Children; }
    // Windows that show moving pictures ask for this. Part of the game's
    // defined interface, though nothing reads it: Qt double-buffers every
    // widget anyway.
    bool DoubleBuffered = false;
    QWidget* Window() const { return FormWindow.get(); }

    // Where the window stands on the screen, and its background colour.
    void SetPosition(int Left, int Top);
    void SetColor(TColor Color);

    void Show();
    // Returns when the window has been closed, or at once once the program
    // is ending; closing only hides it.
    void ShowModal();
    bool Visible() const;

    // A key went down while the window had the focus, auto-repeats included.
    std::function<void(std::uint16_t& Key)> OnKeyDown;

private:
    friend class TControl;
    std::vector<TControl*> Children;
    std::unique_ptr<QWidget> FormWindow;
};

// Makes the window active again once a box or a modal window over it has
// closed, where the platform would not (the browser's).
void ActivateAfterBox(QWidget* Window);
