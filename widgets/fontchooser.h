#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

struct NamedColor
{
    QString name;
    QColor color;
};

// The sixteen standard colours the text colour list offers, in list order.
const QList<NamedColor> &standardTextColors();

// The chooser shows sizes in points; the fonts it returns carry pixel sizes, the
// design's unit (height -11 = 11 pixels = 8 pt at 96 dpi).
inline constexpr double minFontPoints = 1;
inline constexpr double maxFontPoints = 400;
int pointsToPixels(double points);
// The size text for a pixel size: whole points, or half points when exact
// (11 px -> "8", 14 px -> "10.5").
QString pointsText(int pixels);
// A typed size in points ("12", "10.5", "10,5"), clamped into
// [minFontPoints, maxFontPoints]: any size is taken, but an absurd one would
// leave the text view unusable. Empty when the text is not a number.
std::optional<double> parseFontSize(const QString &text);

// The font chooser with effects: face, style, size, underline, strike-out and a
// text colour. It keeps its own font and colour: it opens on them, accepting
// makes the edited values its own, cancelling leaves them as they were.
class FontChooser : public QDialog
{
    Q_OBJECT
public:
    // Starts from the design font in the window-text colour.
    explicit FontChooser(QWidget *parent = nullptr);

    QFont chosenFont() const { return m_font; }
    void setChosenFont(const QFont &font);
    QColor chosenColor() const { return m_color; }
    void setChosenColor(const QColor &color);

    // Runs the chooser modally on its own values; true when accepted.
    bool execute();

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadControls();
    void selectFace(const QString &family);
    void selectColor(const QColor &color);
    void selectColorInPopup();
    void applySizeText(bool normalise);
    void setWorkingPixels(int pixels);
    void updateSample();

    QFont m_font;
    QColor m_color;
    QFont m_workingFont;
    QColor m_workingColor;
    bool m_sizeTyped = false;

    QListWidget *m_faceList = nullptr;
    QListWidget *m_styleList = nullptr;
    QLineEdit *m_sizeEdit = nullptr;
    QListWidget *m_sizeList = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QComboBox *m_colorList = nullptr;
    QLabel *m_sample = nullptr;
};
