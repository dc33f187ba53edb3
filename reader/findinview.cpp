#include "reader/findinview.h"

#include "widgets/finddialog.h"
#include "widgets/textview.h"

FindResult findNextInView(TextView *view, int start, const QString &findText, bool matchCase)
{
    const FindResult r = findNextInText(view->text(), start, findText, matchCase);
    if (!r.found) {
        view->setCaret(r.selStart);
        return r;
    }
    // The find boxes are the main window's own windows; the one open is the
    // one the reader searches with.
    FindDialog *openBox = nullptr;
    for (FindDialog *box : view->window()->findChildren<FindDialog *>(Qt::FindDirectChildrenOnly))
        if (box->isVisible())
            openBox = box;
    view->setSelectionClearOf(r.selStart, r.selLength, openBox);
    view->announceSelectionLine();
    return r;
}
