#include "platform/fonts.h"
#include "platform/picturebutton.h"
#include "platform/textview.h"
#include "reader/Unit1.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

namespace {

// How the views lay out an aphorism page: the lines they break again at their
// width, and the widest line against that width.
struct Wrap
{
    int rewrapped = 0;
    qreal widest = 0;
    qreal width = 0;
};

Wrap measure(TextView *view)
{
    Wrap wrap;
    QTextDocument *document = view->document(); // fills it
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // lays the block out at the view's width
        const QTextLayout *lines = block.layout();
        if (lines->lineCount() == 0)
            continue;
        wrap.width = std::max(wrap.width, lines->lineAt(0).width());
        if (lines->lineCount() > 1)
            ++wrap.rewrapped;
        QTextLayout natural(block.text(), view->font());
        natural.beginLayout();
        natural.createLine();
        natural.endLayout();
        wrap.widest = std::max(wrap.widest, natural.lineAt(0).naturalTextWidth());
    }
    return wrap;
}

} // namespace

// The design's aphorism pages are wrapped for the views' width; a substitute
// font that is wider breaks their lines again and leaves ragged entries.
class TestAphorismWrap : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMysletka> w;

private slots:
    void initTestCase()
    {
        Platform::installFontSubstitutions();
        w = std::make_unique<TMysletka>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanupTestCase() { w.reset(); }

    void pages_data()
    {
        QTest::addColumn<QString>("family");
        const QStringList families{"Liberation Sans", "Carlito", "PT Sans", "DejaVu Sans",
                                   "DejaVu Sans Condensed"};
        for (const QString &family : families)
            if (QFontDatabase::hasFamily(family))
                QTest::newRow(qPrintable(family)) << family;
    }

    void pages()
    {
        QFETCH(QString, family);
        const qreal ratio = w->devicePixelRatioF();
        for (TextView *view : {w->Memo1, w->Memo3}) {
            if (view == w->Memo3)
                w->Button1->click();
            else
                w->Button2->click();
            QVERIFY(view->isVisible());
            const QFont saved = view->font();
          for (auto h : {QFont::PreferDefaultHinting, QFont::PreferNoHinting, QFont::PreferVerticalHinting, QFont::PreferFullHinting}) {
            QFont font(family);
            font.setPixelSize(11);
            font.setHintingPreference(h);
            view->setFont(font);
            const Wrap wrap = measure(view);
            qInfo("%s h%d at %gx, %s: %d lines broken again at %.1f px; widest %.1f px",
                  qPrintable(family), int(h), ratio, qPrintable(view->objectName()), wrap.rewrapped,
                  wrap.width, wrap.widest);
          }
            view->setFont(saved);
        }
    }
};

QTEST_MAIN(TestAphorismWrap)
#include "test_aphorismwrap.moc"
