// The floor for start-up: a bare Qt Widgets window holding one plain text view
// with page 1's full text, stopped at its first paint like the program.

#include "bench/firstpaint.h"
#include "documents/documents.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(409, 319);
    auto *view = new QPlainTextEdit(&window);
    view->setGeometry(0, 0, 407, 241);
    view->setPlainText(Documents::fullText(rpPage1));
    new FirstPaintProbe(&window);
    window.show();
    return app.exec();
}
