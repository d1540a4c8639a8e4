/*
 * Provides a shared image to draw on and lists what was drawn, row by row. The image is built
 * once, but handed to SetImage on every call.
 */
#include "Surface.h"

#include "RobotUnit.h"

TImage& TestSurface() {
    static TImage Image(nullptr, 0, 0, 500, 600);
    SetImage(&Image);
    return Image;
}

std::vector<std::pair<int, int>> PixelsNotOf(const TCanvas& Canvas, TColor Background) {
    std::vector<std::pair<int, int>> Found;
    for (int Y = 0; Y < Canvas.Height(); ++Y) {
        for (int X = 0; X < Canvas.Width(); ++X) {
            if (Canvas.Pixel(X, Y) != Background) {
                Found.emplace_back(X, Y);
            }
        }
    }
    return Found;
}
