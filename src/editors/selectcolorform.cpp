/*
 * A colour picker dialog for TColor values, which pack red in the low byte, green in the next byte
 * and blue in the third. A fixed 10 by 7 palette, a drop-down of named colours and the system
 * colour dialog all end in setColor, which stores the colour and brings the named list, the value
 * label and the preview swatch into line. Clicking the swatch or Custom... opens the system
 * dialog. SelectColor runs the dialog from the caller's colour and writes back only after OK with
 * a different colour.
 */
#include "editors/selectcolorform.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace pw {

namespace {

// The palette widget measures Columns*CellWidth by Rows*CellHeight, 350 by 210 pixels, and
// paletteColorAt divides by the same cell sizes.
constexpr int Columns = 10, Rows = 7, CellWidth = 35, CellHeight = 30;

// Row by row from the top, as red, green, blue.
constexpr quint32 kPalette[Rows][Columns] = {
    {0xFFFFFF, 0xFFCCCC, 0xFFCC99, 0xFFFF99, 0xFFFFCC, 0x99FF99, 0x99FFFF, 0xCCFFFF, 0xCCCCFF,
     0xFFCCFF},
    {0xCCCCCC, 0xFF6666, 0xFF9966, 0xFFFF66, 0xFFFF33, 0x66FF99, 0x33FFFF, 0x66FFFF, 0x9999FF,
     0xFF99FF},
    {0xC0C0C0, 0xFF0000, 0xFF9900, 0xFFCC66, 0xFFFF00, 0x33FF33, 0x66CCCC, 0x33CCFF, 0x6666CC,
     0xCC66CC},
    {0x999999, 0xCC0000, 0xFF6600, 0xFFCC33, 0xFFCC00, 0x33CC00, 0x00CCCC, 0x3366FF, 0x6633FF,
     0xCC33CC},
    {0x666666, 0x990000, 0xCC6600, 0xCC9933, 0x999900, 0x009900, 0x339999, 0x3333FF, 0x6600CC,
     0x993399},
    {0x333333, 0x660000, 0x993300, 0x996633, 0x666600, 0x006600, 0x336666, 0x000099, 0x333399,
     0x663366},
    {0x000000, 0x330000, 0x663300, 0x663333, 0x333300, 0x003300, 0x003333, 0x000066, 0x330099,
     0x330033},
};

// Any value with clSystemColor bits set draws as gray instead of being split into channels;
// otherwise the low byte is red: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
QColor toQColor(TColor c)
{
    if (c & clSystemColor)
        return QColor(Qt::gray);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The reverse of toQColor, with alpha dropped: red 0x56, green 0x34 and blue 0x12 give 0x123456.
TColor fromQColor(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

struct NamedColor
{
    const char *name;
    TColor color;
};

// These names fill the drop-down, and setColor selects the entry whose value matches the current
// colour.
const NamedColor kNamed[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},         {"clGreen", 0x008000},
    {"clOlive", 0x008080},  {"clNavy", 0x800000},           {"clPurple", 0x800080},
    {"clTeal", 0x808000},   {"clGray", 0x808080},           {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},    {"clLime", 0x00FF00},           {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF},        {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},  {"clMoneyGreen", 0xC0DCC0},     {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},        {"clBtnFace", clBtnFace},
    {"clWindow", clWindow}, {"clWindowText", clWindowText}, {"clHighlight", clHighlight},
    {"clNone", clNone},
};

class PaletteWidget : public QWidget
{
public:
    explicit PaletteWidget(TSelectColorForm *form) : QWidget(form), m_form(form)
    {
        setFixedSize(Columns * CellWidth, Rows * CellHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x7F, 0x80, 0x80));
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                // Each cell is outlined on its first and last pixel rows and columns, which are
                // the pixels that paletteColorAt rejects.
                const QRect cell(c * CellWidth, r * CellHeight, CellWidth, CellHeight);
                p.fillRect(cell, toQColor(TSelectColorForm::paletteColor(r, c)));
                p.setPen(QColor(1, 0, 0));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
    }
    // A single click only selects; a double click also accepts the dialog.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (const auto c = TSelectColorForm::paletteColorAt(event->position().toPoint()))
            m_form->setColor(*c);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (const auto c = TSelectColorForm::paletteColorAt(event->position().toPoint())) {
            m_form->setColor(*c);
            m_form->accept();
        }
    }

private:
    TSelectColorForm *m_form;
};

class Swatch : public QWidget
{
public:
    Swatch(TSelectColorForm *form, std::function<void()> clicked)
        : QWidget(form), m_form(form), m_clicked(std::move(clicked))
    {
        setFixedSize(60, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(m_form->color()));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent *) override { m_clicked(); }

private:
    TSelectColorForm *m_form;
    std::function<void()> m_clicked;
};

} // namespace

TColor TSelectColorForm::paletteColor(int row, int column)
{
    // Table entries hold red in the high byte, so they are split and repacked into TColor order.
    const quint32 rgb = kPalette[row][column];
    return fromQColor(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

// For example, (40, 65) falls in column 1, row 2 at offset (5, 5) and gives that cell's colour;
// (35, 10) lies on column 1's left outline and gives nothing, as does any point at or beyond 350
// by 210.
std::optional<TColor> TSelectColorForm::paletteColorAt(const QPoint &point)
{
    if (point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const int column = point.x() / CellWidth, row = point.y() / CellHeight;
    if (column >= Columns || row >= Rows)
        return std::nullopt;
    const int x = point.x() % CellWidth, y = point.y() % CellHeight;
    // The outline of each swatch is not a colour of its own.
    if (x == 0 || y == 0 || x == CellWidth - 1 || y == CellHeight - 1)
        return std::nullopt;
    return paletteColor(row, column);
}

TSelectColorForm::TSelectColorForm(TColor color, QWidget *parent) : QDialog(parent), m_color(color)
{
    setWindowTitle(QStringLiteral("Select Color"));
    m_palette = new PaletteWidget(this);
    m_names = new QComboBox(this);
    // Each named colour stores its TColor as item data; the Custom entry stores none, and the
    // handler below takes that as the cue to open the colour dialog.
    for (const NamedColor &n : kNamed)
        m_names->addItem(QString::fromLatin1(n.name), QVariant(n.color));
    m_names->addItem(QStringLiteral("Custom"), QVariant());
    connect(m_names, &QComboBox::activated, this, [this](int index) {
        const QVariant v = m_names->itemData(index);
        if (v.isValid())
            setColor(TColor(v.toInt()));
        else
            chooseCustom();
    });
    m_swatch = new Swatch(this, [this] { chooseCustom(); });
    m_values = new QLabel(this);
    auto *custom = new QPushButton(QStringLiteral("Custom..."), this);
    connect(custom, &QPushButton::clicked, this, &TSelectColorForm::chooseCustom);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *side = new QVBoxLayout;
    side->addWidget(m_names);
    side->addWidget(m_swatch);
    side->addWidget(m_values);
    side->addWidget(custom);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(m_palette);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Runs last because setColor writes to the label, drop-down and swatch created above.
    setColor(color);
}

void TSelectColorForm::setColor(TColor color)
{
    m_color = color;
    const QColor c = toQColor(color);
    // The hex part prints the whole TColor in 8 digits, so flag bits above the colour channels
    // show too.
    m_values->setText(QStringLiteral("R: %1 G: %2 B: %3  HEX: %4")
                          .arg(c.red())
                          .arg(c.green())
                          .arg(c.blue())
                          .arg(quint32(color), 8, 16, QLatin1Char('0'))
                          .toUpper());
    // The loop stops before Custom because its empty data reads as 0 and would match black;
    // without a match Custom stays selected, and among equal values the last entry wins.
    int index = m_names->count() - 1;
    for (int i = 0; i < m_names->count() - 1; ++i)
        if (m_names->itemData(i).toInt() == color)
            index = i;
    m_names->setCurrentIndex(index);
    m_swatch->update();
}

void TSelectColorForm::chooseCustom()
{
    // The system dialog starts at the current colour; cancelling returns an invalid colour, and
    // the current one is kept.
    const QColor chosen = QColorDialog::getColor(toQColor(m_color), this);
    if (chosen.isValid())
        setColor(fromQColor(chosen));
}

bool SelectColor(QWidget *parent, TColor &color)
{
    TSelectColorForm form(color, parent);
    // OK with the same colour also returns false, leaving color untouched.
    if (form.exec() != QDialog::Accepted || form.color() == color)
        return false;
    color = form.color();
    return true;
}

} // namespace pw
