#pragma once

#include <QRegularExpression>
#include <QTest>

// The program prints nothing in normal use: any warning fails the test that
// caused it. Qt clears the pattern after each test function, so every gui
// test calls this from its init(); QTest::ignoreMessage still lets an
// expected warning through.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}
