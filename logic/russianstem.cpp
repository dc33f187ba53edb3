#include "logic/russianstem.h"

#include <QByteArray>

// Snowball's run-time, as its own sb_stemmer_new, sb_stemmer_stem and
// sb_stemmer_length call it (the same in libstemmer 2.2 and 3.x).
extern "C" {
SN_env *russian_UTF_8_create_env(void);
void russian_UTF_8_close_env(SN_env *env);
int russian_UTF_8_stem(SN_env *env);
int SN_set_current(SN_env *env, int size, const unsigned char *text);
}

namespace {

// The leading members of Snowball's struct SN_env: the current text and its
// length in bytes, where the stem is left.
struct EnvHead
{
    unsigned char *p;
    int c;
    int l;
};

} // namespace

RussianStemmer::RussianStemmer() : m_env(russian_UTF_8_create_env()) {}

RussianStemmer::~RussianStemmer()
{
    if (m_env)
        russian_UTF_8_close_env(m_env);
}

QString RussianStemmer::stem(QStringView word) const
{
    const QByteArray utf8 = word.toUtf8();
    if (!m_env ||
        SN_set_current(m_env, int(utf8.size()),
                       reinterpret_cast<const unsigned char *>(utf8.constData())) < 0 ||
        russian_UTF_8_stem(m_env) < 0)
        return word.toString();
    const EnvHead *head = reinterpret_cast<const EnvHead *>(m_env);
    return QString::fromUtf8(reinterpret_cast<const char *>(head->p), head->l);
}
