#pragma once

#include "documents/readerpage.h"

#include <QString>
#include <QStringList>

// The built-in documents. They are compiled into the program and never change.
namespace Documents {

// The document's lines in order, without line terminators.
QStringList lines(TReaderPage page);

// Every line followed by CR LF: the form the text views hold and report, so a
// line break counts as two characters in every offset.
QString fullText(TReaderPage page);

} // namespace Documents
