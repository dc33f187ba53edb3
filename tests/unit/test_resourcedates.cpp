// The compiled-in files carry the build's fixed date, not the time each was
// checked out or rendered: otherwise no two builds give the same binary.
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

class TestResourceDates : public QObject
{
    Q_OBJECT

private slots:
    void everyFileHasTheBuildDate_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("artwork") << u":/icons"_s << u"svg"_s;
        QTest::newRow("rendered pictures") << u":/pictures"_s << u"argb"_s;
    }

    void everyFileHasTheBuildDate()
    {
        QFETCH(QString, root);
        QFETCH(QString, suffix);
        const QDateTime expected =
            QDateTime::fromSecsSinceEpoch(MYSLETKA_SOURCE_DATE_EPOCH, QTimeZone::utc());
        QStringList wrong;
        int files = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            QCOMPARE(file.suffix(), suffix);
            ++files;
            if (file.lastModified().toUTC() != expected)
                wrong << file.filePath() + u' ' +
                             file.lastModified().toUTC().toString(Qt::ISODateWithMs);
        }
        QVERIFY2(files > 0, qPrintable(root + u" is empty"_s));
        QVERIFY2(wrong.isEmpty(), qPrintable(u"not dated "_s + expected.toString(Qt::ISODate) +
                                             u": "_s + wrong.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(TestResourceDates)
#include "test_resourcedates.moc"
