#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <QWidget>

// One stretch of a tagged caption drawn in one colour. An invalid colour means
// the label's own text colour (text before the first tag).
struct ColorTagRun
{
    QString text;
    QColor color;

    bool operator==(const ColorTagRun &) const = default;
};

// The classic 16 named colours (Red, Green, Blue, ... Aqua, White), matched
// without regard to case; an invalid colour for any other name.
QColor standardColor(QStringView name);

// Splits a caption at its "<c:Name>" tags. A tag with an unknown colour name,
// or one that is not closed, stays in the text as it stands.
QList<ColorTagRun> parseColorTags(const QString &caption);

// A label whose caption may switch the text colour with "<c:Name>" tags. It
// draws the runs side by side in its font on a transparent background.
class ColorTagLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ColorTagLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    QList<ColorTagRun> runs() const { return m_runs; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_caption;
    QList<ColorTagRun> m_runs;
};
