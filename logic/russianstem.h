#pragma once

#include "logic/entrysearch.h"

#include <QString>
#include <QStringView>

struct SN_env;

// Snowball's Russian stemmer (Debian's libstemmer), the one PostgreSQL's and
// Xapian's Russian search use, linked with its Russian module alone: the
// shared library would bring every language's tables and their relocations,
// more memory than the desktop search's whole answer may add.
class RussianStemmer final : public WordStemmer
{
public:
    RussianStemmer();
    ~RussianStemmer() override;
    RussianStemmer(const RussianStemmer &) = delete;
    RussianStemmer &operator=(const RussianStemmer &) = delete;

    // The stem of a lower-case word (ё already read as е); the word itself
    // when Snowball's Russian rules leave it whole (Latin words, digits).
    QString stem(QStringView word) const override;

private:
    SN_env *m_env = nullptr;
};
