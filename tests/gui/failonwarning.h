#pragma once

#include <QRegularExpression>
#include <QTest>

// The program prints nothing in normal use: any warning fails the test that
// caused it. Qt clears the pattern after each test function, so every gui
// test calls this from its init(); QTest::ignoreMessage still lets an
// expected warning through. Only the offscreen platform's own notes on what
// it cannot do (raise, masks) pass: the tests' stand-in for a desktop says
// them, not the program.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!This plugin does not support ).*")));
}
