/*
 * Puts Qt widgets behind the forms' control classes: each constructor creates its widget on the
 * owner's window, passes it through Place with its bounds and keeps the pointer for the other
 * methods. Text is converted between std::string's UTF-8 and QString at this border. Reading a
 * control asks the widget itself, so what the user typed is seen at once.
 */
#include "StdCtrls.h"

#include "EventBoundary.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QWidget>

namespace {

QString ToQString(const std::string& Text) {
    return QString::fromStdString(Text);
}

// The text box's view: shown, it goes back to the start of its text.
class TMemoEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void showEvent(QShowEvent* Event) override {
        QPlainTextEdit::showEvent(Event);
        // The cursor moves with the view, since ensureCursorVisible scrolls to wherever the cursor
        // stands.
        moveCursor(QTextCursor::Start);
        ensureCursorVisible();
    }
};

} // namespace

TButton::TButton(TForm* Owner, int Left, int Top, int Width, int Height, const std::string& Caption)
    : TControl(Owner), Button(Place(new QPushButton(Owner->Window()), Left, Top, Width, Height)) {
    Button->setText(ToQString(Caption));
    // The handler is looked up at each click, so OnClick may be set or replaced after
    // construction.
    QObject::connect(Button, &QPushButton::clicked, [this] { Click(); });
}

void TButton::Click() {
    if (OnClick) {
        Guard(OnClick);
    }
}

TLabel::TLabel(TForm* Owner, int Left, int Top, int Width, int Height, const std::string& Caption)
    : TControl(Owner), Label(Place(new QLabel(Owner->Window()), Left, Top, Width, Height)) {
    Label->setText(ToQString(Caption));
}

void TLabel::SetFont(const TLabelFont& Font) {
    QFont LabelFont;
    // Qt tries the families in this order.
    LabelFont.setFamilies({ToQString(Font.Name), ToQString(Font.Substitute)});
    // Pixels, unlike points, keep the height independent of the screen's DPI.
    LabelFont.setPixelSize(Font.PixelHeight);
    LabelFont.setBold(Font.Bold);
    Label->setFont(LabelFont);
    QPalette Colours = Label->palette();
    Colours.setColor(QPalette::WindowText, QColor::fromRgb(ToRgb(Font.Color)));
    Label->setPalette(Colours);
}

TComboBox::TComboBox(TForm* Owner, int Left, int Top, int Width, int Height,
                     const std::string& Text)
    : TControl(Owner), Box(Place(new QComboBox(Owner->Window()), Left, Top, Width, Height)) {
    Box->setEditable(true);
    // Otherwise pressing Enter would add the typed text to the items.
    Box->setInsertPolicy(QComboBox::NoInsert);
    Box->setEditText(ToQString(Text));
}

void TComboBox::AddItem(const std::string& Item) {
    // Adding to an empty box would select the item and replace the text.
    const QString Shown = Box->currentText();
    const int Selected = Box->currentIndex();
    Box->addItem(ToQString(Item));
    // With nothing selected this sets -1 again. It must come before the text is restored, as a
    // change of index overwrites the text.
    Box->setCurrentIndex(Selected);
    Box->setEditText(Shown);
}

int TComboBox::ItemIndex() const {
    const int Selected = Box->currentIndex();
    // Setting the text leaves Qt's index alone: with item 0 selected and other text typed over it,
    // the index is still 0 and the answer is -1.
    return Selected >= 0 && Box->itemText(Selected) == Box->currentText() ? Selected : -1;
}

void TComboBox::SetItemIndex(int Index) {
    Box->setCurrentIndex(Index);
}

std::string TComboBox::Text() const {
    return Box->currentText().toStdString();
}

void TComboBox::SetText(const std::string& Text) {
    Box->setEditText(ToQString(Text));
}

TMemo::TMemo(TForm* Owner, int Left, int Top, int Width, int Height)
    : TControl(Owner), Edit(Place(new TMemoEdit(Owner->Window()), Left, Top, Width, Height)) {
    Edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> Result;
    const QTextDocument* Document = Edit->document();
    // An empty document still has one block, which would come out as one empty line.
    if (Document->isEmpty()) {
        return Result;
    }
    // A block is a whole paragraph, so a long line wrapped on screen is still one entry.
    for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next()) {
        Result.push_back(Block.text().toStdString());
    }
    return Result;
}

void TMemo::Clear() {
    Edit->clear();
}

void TMemo::Add(const std::string& Line) {
    Edit->appendPlainText(ToQString(Line));
}

void TMemo::SetFontSize(int Points) {
    QFont Font = Edit->font();
    Font.setPointSize(Points);
    Edit->setFont(Font);
}

int TMemo::FontSize() const {
    // Qt gives -1 here for a font whose size was set in pixels.
    return Edit->font().pointSize();
}
