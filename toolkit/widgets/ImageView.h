#pragma once

#include <QWidget>
#include <memory>

class QImage;
class TCanvas;
class TSharedPicture;
class TShownPicture;

// Shows an image control's picture; it never draws anything of its own,
// and after the picture changes it shows only the pixels that differ from
// what it showed last. On a local X server it puts them on its own window
// from memory the server shares; elsewhere, or once the server refuses
// that, Qt repaints them.
class TImageView : public QWidget {
public:
    TImageView(QWidget* Parent, const QImage& Picture, TCanvas& Canvas);
    ~TImageView() override;

    // The picture has changed: looked at once, however many drawings come
    // before the event loop waits again.
    void PictureChanged();

    // Qt paints nothing here when the shared picture is put on the window.
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const QImage& Picture;
    TCanvas& Canvas;
    std::unique_ptr<TSharedPicture> Shared;
    std::unique_ptr<TShownPicture> Shown;
    // Whether the shared picture is put on the window, rather than Qt
    // painting it.
    bool Sharing = false;
    bool Pending = false;

    void ShowChanges();
    void LeaveToQt();
};
