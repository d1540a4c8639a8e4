// Writes the program's icon (IconDrawing.h) to files.
//
// Usage: make_icon OUTPUT_FOLDER
// Writes krelvina.svg, krelvina-N.png for every size the desktop asks for
// and krelvina.ico for the Windows program.

#include "IconDrawing.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace IconDrawing;

// Ico() stores a side in one byte, so no size here may exceed 256: 300 would be written as 44.
constexpr std::array IcoSizes{16, 24, 32, 48, 64, 256};

QString Hex(QRgb Colour) {
    // The mask drops the alpha byte and the padding keeps six digits, so Outline, 0xFF000000,
    // becomes #000000 and not #0.
    return QStringLiteral("#%1").arg(Colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QByteArray Svg() {
    // One arg call fills every %1, so the viewBox is 16 units wide and the blocks go in with their
    // grid coordinates, unrounded.
    QString Text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                  "height=\"%1\" viewBox=\"0 0 %1 %1\" "
                                  "shape-rendering=\"crispEdges\">\n")
                       .arg(Grid);
    // SVG paints later elements over earlier ones, so keeping the order of Blocks gives the same
    // layering as Picture().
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
    Picture(Size).save(&Buffer, "PNG");
    return Bytes;
}

void Put16(QByteArray& Out, quint16 Value) {
    // After the conversion the value's bytes lie in memory lowest first on any machine, so they
    // can be appended as they are.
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
    // All pictures are encoded before anything is written, because the directory ahead of them
    // needs their byte counts.
    for (const int Size : IcoSizes) {
        Pictures.push_back(Png(Size));
    }
    QByteArray Out;
    Put16(Out, 0);
    Put16(Out, 1);
    Put16(Out, static_cast<quint16>(IcoSizes.size()));
    // The first picture starts right after the directory: 6 + 16 * 6 = 102. Each entry then moves
    // Offset on by its own picture's length.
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
    // This must be the order of the directory entries, with nothing in between, or the offsets
    // written above point at the wrong bytes.
    for (const QByteArray& Picture : Pictures) {
        Out += Picture;
    }
    return Out;
}

bool Write(const QString& Name, const QByteArray& Bytes) {
    QFile File(Name);
    // A file that opens but takes fewer bytes than given counts as a failure too.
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
    // The first failure stops the rest, as && skips the later calls; files already written stay.
    // The folder must exist, since QFile does not create it.
    bool Written = Write(Folder + QStringLiteral("krelvina.svg"), Svg()) &&
                   Write(Folder + QStringLiteral("krelvina.ico"), Ico());
    for (const int Size : Sizes) {
        Written = Written && Write(Folder + QStringLiteral("krelvina-%1.png").arg(Size), Png(Size));
    }
    return Written ? 0 : 1;
}
