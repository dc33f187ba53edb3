// The tray icon's tip text: the hint, or the caption without one, cut to 63.
#include "config-mysletka.h"
#include "tray/dcMinTray.h"

#include <QTest>

class TestDCMinTrayTip : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first, then runs tipText once for each row added here.
    void tipText_data();
    void tipText();
};

void TestDCMinTrayTip::tipText_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");

    // The 37 leading spaces leave 26 characters before the limit of 63, so the rows that expect
    // this caption back whole need a title no longer than that.
    const QString caption = QString(37, QLatin1Char(' ')) + QStringLiteral(MYSLETKA_TITLE);
    const QString sixtyThree = QString(63, QLatin1Char('x'));

    QTest::newRow("hint wins") << QStringLiteral(MYSLETKA_TITLE) << caption
                               << QStringLiteral(MYSLETKA_TITLE);
    QTest::newRow("empty hint gives the caption") << QString() << caption << caption;
    QTest::newRow("both empty") << QString() << QString() << QString();
    QTest::newRow("exactly 63 stays") << sixtyThree << caption << sixtyThree;
    // The appended y is the 64th character, so a cut made one too late or from the wrong end shows
    // up in the comparison.
    QTest::newRow("64 cut to 63") << sixtyThree + QLatin1Char('y') << caption << sixtyThree;
    QTest::newRow("long caption cut to 63")
        << QString() << QString(100, QLatin1Char('c')) << QString(63, QLatin1Char('c'));
    QTest::newRow("Cyrillic counts characters")
        << QString(70, QChar(0x0436)) << caption << QString(63, QChar(0x0436));
    // A character outside the BMP is one character, never split in half.
    const QString smile = QStringLiteral("\U0001F600");
    QString smiles;
    for (int i = 0; i < 64; ++i)
        smiles += smile;
    // The 64 smiles take 128 UTF-16 units and 63 whole ones take 126. A plain cut at 63 units
    // would end inside the 32nd pair.
    QTest::newRow("surrogate pairs stay whole") << smiles << caption << smiles.left(126);
}

void TestDCMinTrayTip::tipText()
{
    QFETCH(QString, hint);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(DCMinTray::tipText(hint, caption), expected);
}

QTEST_GUILESS_MAIN(TestDCMinTrayTip)
#include "test_dcmintray_tip.moc"
