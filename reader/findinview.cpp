/*
 * Applies the search result to the view and also returns it, so the caller can continue from
 * nextStart.
 */
#include "reader/findinview.h"

#include "widgets/textview.h"

FindResult findNextInView(TextView *view, int start, const QString &findText, bool matchCase)
{
    const FindResult r = findNextInText(view->text(), start, findText, matchCase);
    if (r.found)
        view->setSelection(r.selStart, r.selLength);
    else
        view->setCaret(r.selStart);
    return r;
}
