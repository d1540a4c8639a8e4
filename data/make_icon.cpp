// Writes the program's icon: a yellow square with a black outline waiting at
// the edge of a road that a red car drives along.
//
// Usage: make_icon OUTPUT_FOLDER
// Writes krelvina.svg, krelvina-N.png for every size the desktop asks for
// and krelvina.ico for the Windows program.
//
// The icon is drawn on a 16 x 16 grid from rectangles only, and every edge is
// rounded to a whole pixel at every size, so it stays sharp at 16 pixels and
// at every size in between.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int Grid = 16;
constexpr std::array PngSizes{16, 22, 24, 32, 48, 64, 128, 256};
constexpr std::array IcoSizes{16, 24, 32, 48, 64, 256};

struct TBlock {
    int X, Y, Width, Height;
    QRgb Colour;
};

constexpr QRgb Verge = 0xFF3C9A3C;
constexpr QRgb Asphalt = 0xFF8C8C8C;
constexpr QRgb Marking = 0xFFFFFFFF;
constexpr QRgb CarBody = 0xFFD32F2F;
constexpr QRgb CarWindow = 0xFFBFE3FF;
constexpr QRgb Tyre = 0xFF202020;
constexpr QRgb Outline = 0xFF000000;
constexpr QRgb Player = 0xFFFFFF00;

// Painted in order, later blocks over earlier ones.
constexpr std::array Blocks{
    TBlock{0, 0, 16, 16, Verge},   TBlock{0, 1, 16, 14, Asphalt}, TBlock{0, 8, 3, 1, Marking},
    TBlock{6, 8, 4, 1, Marking},   TBlock{13, 8, 3, 1, Marking},  TBlock{5, 2, 6, 2, CarBody},
    TBlock{6, 3, 4, 1, CarWindow}, TBlock{2, 4, 12, 2, CarBody},  TBlock{4, 6, 2, 1, Tyre},
    TBlock{10, 6, 2, 1, Tyre},     TBlock{5, 9, 6, 6, Outline},   TBlock{6, 10, 4, 4, Player},
};

int Edge(int GridUnits, int Size) {
    return static_cast<int>(std::lround(static_cast<double>(GridUnits) * Size / Grid));
}

QImage Render(int Size) {
    QImage Picture(Size, Size, QImage::Format_ARGB32);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    for (const TBlock& Block : Blocks) {
        const int Left = Edge(Block.X, Size);
        const int Top = Edge(Block.Y, Size);
        Painter.fillRect(Left, Top, Edge(Block.X + Block.Width, Size) - Left,
                         Edge(Block.Y + Block.Height, Size) - Top, QColor::fromRgba(Block.Colour));
    }
    return Picture;
}

QString Hex(QRgb Colour) {
    return QStringLiteral("#%1").arg(Colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QByteArray Svg() {
    QString Text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                  "height=\"%1\" viewBox=\"0 0 %1 %1\" "
                                  "shape-rendering=\"crispEdges\">\n")
                       .arg(Grid);
    for (const TBlock& Block : Blocks) {
        Text +=
            QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                .arg(Block.X)
                .arg(Block.Y)
                .arg(Block.Width)
                .arg(Block.Height)
                .arg(Hex(Block.Colour));
    }
    Text += QStringLiteral("</svg>\n");
    return Text.toUtf8();
}

QByteArray Png(int Size) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Render(Size).save(&Buffer, "PNG");
    return Bytes;
}

void Put16(QByteArray& Out, quint16 Value) {
    Value = qToLittleEndian(Value);
    Out.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

void Put32(QByteArray& Out, quint32 Value) {
    Value = qToLittleEndian(Value);
    Out.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

// An icon file whose pictures are stored as PNG, as Windows reads them.
QByteArray Ico() {
    constexpr int HeaderSize = 6;
    constexpr int EntrySize = 16;
    std::vector<QByteArray> Pictures;
    for (const int Size : IcoSizes) {
        Pictures.push_back(Png(Size));
    }
    QByteArray Out;
    Put16(Out, 0);
    Put16(Out, 1);
    Put16(Out, static_cast<quint16>(IcoSizes.size()));
    quint32 Offset = HeaderSize + EntrySize * IcoSizes.size();
    for (std::size_t Index = 0; Index < IcoSizes.size(); ++Index) {
        // A side of 256 is written as 0.
        const char Side = static_cast<char>(IcoSizes[Index] % 256);
        Out.append(Side).append(Side).append('\0').append('\0');
        Put16(Out, 1);
        Put16(Out, 32);
        Put32(Out, static_cast<quint32>(Pictures[Index].size()));
        Put32(Out, Offset);
        Offset += static_cast<quint32>(Pictures[Index].size());
    }
    for (const QByteArray& Picture : Pictures) {
        Out += Picture;
    }
    return Out;
}

bool Write(const QString& Name, const QByteArray& Bytes) {
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) {
        std::cerr << "make_icon: cannot write " << Name.toStdString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: make_icon OUTPUT_FOLDER\n";
        return 2;
    }
    const QString Folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    bool Written = Write(Folder + QStringLiteral("krelvina.svg"), Svg()) &&
                   Write(Folder + QStringLiteral("krelvina.ico"), Ico());
    for (const int Size : PngSizes) {
        Written = Written && Write(Folder + QStringLiteral("krelvina-%1.png").arg(Size), Png(Size));
    }
    return Written ? 0 : 1;
}
