/*
 * Checks colour tags in captions at three levels: the lookup of a colour name, the splitting of a
 * caption into coloured runs, and the pixels a ColorTagLabel draws from them. The first two are
 * table tests that compare strings, with describe() turning runs into text. The other two render a
 * label into an image and look for exact colours, which works because solidFont() draws without
 * blended edges.
 */
#include "tests/gui/failonwarning.h"
#include "widgets/colortaglabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Runs as "[colour]text" pieces, "[]" for the label's own colour, so a table
// row reads like the caption it comes from.
QString describe(const QList<ColorTagRun> &runs)
{
    QString out;
    // Both values go into a single arg() call, so a percent sign followed by a digit in a run's
    // text is not taken for a place marker.
    for (const ColorTagRun &run : runs)
        out += QStringLiteral("[%1]%2").arg(run.color.isValid() ? run.color.name() : QString(),
                                            run.text);
    return out;
}

// A large, bold, non-antialiased font so every glyph has pixels in the exact pen colour.
QFont solidFont()
{
    QFont font;
    font.setPixelSize(40);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Counts columns from "from" up to but not including "to", so the result lies between 0 and to -
// from. A vertical stroke five pixels wide adds 5, however tall it is.
int countColumnsWith(const QImage &image, int from, int to, QRgb rgb)
{
    int count = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) {
                ++count;
                // One hit settles the column; going on would count it once per matching pixel.
                break;
            }
    return count;
}

} // namespace

class TestColorTagLabel : public QObject
{
    Q_OBJECT
private slots:
    void init() { failOnAnyWarning(); }

    void standardColors_data();
    void standardColors();
    void parse_data();
    void parse();
    void paintsRunsInTheirColours();
    void keepsBackgroundAndFitsSizeHint();
};

void TestColorTagLabel::standardColors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rgb");
    QTest::newRow("Red") << "Red"
                         << "#ff0000";
    QTest::newRow("Green is the dark one") << "Green"
                                           << "#008000";
    QTest::newRow("Blue") << "Blue"
                          << "#0000ff";
    QTest::newRow("Black") << "Black"
                           << "#000000";
    QTest::newRow("Gray") << "Gray"
                          << "#808080";
    QTest::newRow("Purple") << "Purple"
                            << "#800080";
    QTest::newRow("Teal") << "Teal"
                          << "#008080";
    QTest::newRow("Maroon") << "Maroon"
                            << "#800000";
    QTest::newRow("Olive") << "Olive"
                           << "#808000";
    QTest::newRow("Navy") << "Navy"
                          << "#000080";
    QTest::newRow("Silver") << "Silver"
                            << "#c0c0c0";
    QTest::newRow("Lime") << "Lime"
                          << "#00ff00";
    QTest::newRow("Yellow") << "Yellow"
                            << "#ffff00";
    QTest::newRow("Fuchsia") << "Fuchsia"
                             << "#ff00ff";
    QTest::newRow("Aqua") << "Aqua"
                          << "#00ffff";
    QTest::newRow("White") << "White"
                           << "#ffffff";
    QTest::newRow("any case") << "tEAL"
                              << "#008080";
    // QColor knows orange by name, so this row would fail if the lookup fell back on Qt's own list
    // of names.
    QTest::newRow("unknown") << "Orange"
                             << "";
    QTest::newRow("not the X11 name") << "Grey"
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestColorTagLabel::standardColors()
{
    QFETCH(QString, name);
    QFETCH(QString, rgb);
    const QColor color = standardColor(name);
    // An invalid QColor gives "#000000" as its name, the same as black, so validity is tested
    // first to keep unknown names apart from Black.
    QCOMPARE(color.isValid() ? color.name() : QString(), rgb);
}

void TestColorTagLabel::parse_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("runs");
    QTest::newRow("plain text") << "abc"
                                << "[]abc";
    // No runs at all. A single run with empty text would come out of describe() as "[]" and fail
    // the row.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("text before the first tag") << "ab<c:Red>cd"
                                               << "[]ab[#ff0000]cd";
    QTest::newRow("one colour per letter")
        << "<c:Red>М<c:Green>ы<c:Blue>с<c:Black>л<c:Gray>е<c:Purple>т<c:Teal>к<c:Red>а"
        << "[#ff0000]М[#008000]ы[#0000ff]с[#000000]л[#808080]е[#800080]т[#008080]к[#ff0000]а";
    // The red run would have no text, so it is left out and only the last tag before the text
    // counts.
    QTest::newRow("tag right after tag") << "<c:Red><c:Blue>x"
                                         << "[#0000ff]x";
    QTest::newRow("tag at the end") << "x<c:Red>"
                                    << "[]x";
    // An unknown name leaves the whole tag in the text and does not start a new run, so the pieces
    // on both sides stay together.
    QTest::newRow("unknown colour is text") << "a<c:Orange>b"
                                            << "[]a<c:Orange>b";
    QTest::newRow("unknown keeps current colour") << "<c:Navy>a<c:Foo>b"
                                                  << "[#000080]a<c:Foo>b";
    QTest::newRow("unclosed tag is text") << "<c:Red"
                                          << "[]<c:Red";
    QTest::newRow("other markup is text") << "<b>x</b>"
                                          << "[]<b>x</b>";
    // The broken start does not swallow the real tag behind it: the text up to the second opening
    // bracket stays plain, and the red run begins after it.
    QTest::newRow("broken tag before a real one") << "<c:Foo<c:Red>x"
                                                  << "[]<c:Foo[#ff0000]x";
    QTest::newRow("spaces are kept") << "<c:Red>a b <c:Lime> c"
                                     << "[#ff0000]a b [#00ff00] c";
}

void TestColorTagLabel::parse()
{
    QFETCH(QString, caption);
    QFETCH(QString, runs);
    QCOMPARE(describe(parseColorTags(caption)), runs);
}

void TestColorTagLabel::paintsRunsInTheirColours()
{
    ColorTagLabel label;
    label.setFont(solidFont());
    QPalette palette = label.palette();
    // Runs without a valid colour fall back on this palette entry. Olive differs from the other
    // two colours and from the white background, so the first run can be recognised.
    palette.setColor(QPalette::WindowText, QColor(0x808000)); // the label's own colour: olive
    label.setPalette(palette);
    label.setCaption("WW<c:Red>WW<c:Blue>WW");
    // At its size hint the label has no spare width, so the first run is expected to start at
    // column 0.
    label.resize(label.sizeHint());

    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);

    const QFontMetrics metrics(label.font());
    // All three runs have the same text and so the same width. If w were 80, they would cover
    // columns 0 to 79, 80 to 159 and 160 to 239.
    const int w = metrics.horizontalAdvance("WW");
    const struct
    {
        QRgb own, other1, other2;
    } expected[] = {{0x808000, 0xFF0000, 0x0000FF},
                    {0xFF0000, 0x808000, 0x0000FF},
                    {0x0000FF, 0x808000, 0xFF0000}};
    for (int i = 0; i < 3; ++i) {
        // Each run is drawn in its own colour, in its own place, next to the one before.
        QVERIFY2(countColumnsWith(image, i * w, (i + 1) * w, expected[i].own) > w / 2,
                 qPrintable(QString("run %1 lacks its colour").arg(i)));
        // Two columns are skipped at each end, since a glyph may reach slightly over the border
        // into its neighbour's place.
        QCOMPARE(countColumnsWith(image, i * w + 2, (i + 1) * w - 2, expected[i].other1), 0);
        QCOMPARE(countColumnsWith(image, i * w + 2, (i + 1) * w - 2, expected[i].other2), 0);
    }
}

void TestColorTagLabel::keepsBackgroundAndFitsSizeHint()
{
    // On a yellow parent, as it sits on the about window's green.
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    // The parent deletes the label, so the reference needs no matching delete.
    auto &label = *new ColorTagLabel(&parent);
    QFont font = solidFont();
    font.setUnderline(true);
    label.setFont(font);
    label.setCaption("<c:Red>Ab<c:Green>cd");
    const QSize hint = label.sizeHint();
    // Larger than the hint on purpose: with no spare room, drawing beyond the hint would be
    // clipped and go unnoticed.
    label.resize(hint + QSize(40, 20));
    parent.resize(label.size());

    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The parent is rendered, not the label, so that its yellow can show through. The label sits
    // at (0, 0), so image and label coordinates agree.
    parent.render(&image);

    // Transparent: the background is left as it was, between and around the letters.
    QCOMPARE(image.pixel(label.width() - 1, label.height() - 1), QColor(Qt::yellow).rgb());
    QCOMPARE(image.pixel(0, 0), QColor(Qt::yellow).rgb());

    // Everything drawn lies within the size hint, and reaches its right part.
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::yellow).rgb()) {
                // Any pixel that is not yellow counts as drawn by the label, the underline
                // included.
                QVERIFY2(x < hint.width() && y < hint.height(),
                         qPrintable(QString("pixel at %1,%2 outside %3x%4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(hint.width())
                                        .arg(hint.height())));
                rightmost = std::max(rightmost, x);
            }
    // With a hint 100 wide, something must be drawn at column 93 or further right, so a hint that
    // is much too wide fails as well.
    QVERIFY(rightmost > hint.width() - 8);

    // The underline runs unbroken under both runs, each part in its colour.
    const QFontMetrics metrics(font);
    // The baseline lies ascent() below the top of the text and the underline underlinePos() below
    // that. Rounding may shift the line, so the loop tries two rows either way.
    const int underlineY = metrics.ascent() + metrics.underlinePos();
    const int split = metrics.horizontalAdvance("Ab");
    bool redLine = false, greenLine = false;
    for (int y = underlineY - 2; y <= underlineY + 2 && y < image.height(); ++y) {
        // Starts as true and is cleared by the first pixel of another colour, so a single gap
        // rules the row out. One unbroken row among those tried is enough for each colour. The
        // columns at the split and at the outer ends are left out.
        bool red = true, green = true;
        for (int x = 1; x < split - 1; ++x)
            red = red && (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        for (int x = split + 1; x < hint.width() - 1; ++x)
            green = green && (image.pixel(x, y) & 0xFFFFFF) == 0x008000;
        redLine = redLine || red;
        greenLine = greenLine || green;
    }
    QVERIFY(redLine);
    QVERIFY(greenLine);
}

QTEST_MAIN(TestColorTagLabel)
#include "test_colortaglabel.moc"
